// Structure definitions for the View As bar.
//
// Each definition reads:  struct Name // description
//                         { type member; // description
//                           type member[count]; ... };
// Types: char, u1 u2 u4 u8 (unsigned), s1 s2 s4 s8 (signed), f4 f8 (floating point).
// Numbers are read little-endian. Structures do not nest, so every header is flat.
// The comment between a structure's name and its "{" describes the structure; a comment
// right after a member's ";" describes the member.
//
// The layouts below are the formats' own and hold with the "Packed" alignment. Formats that
// store numbers big-endian (PNG) show those numbers byte by byte.
// Edit your own copy: the bar's context menu opens it.

// ---- images

struct BmpFileHeader // BMP file header: the first 14 bytes of a .bmp file
{
    char signature[2];   // "BM"
    u4 fileSize;         // size of the whole file in bytes
    u2 reserved1;        // 0
    u2 reserved2;        // 0
    u4 pixelOffset;      // where the pixel array starts, from the start of the file
};

struct BmpInfoHeader // BMP information header: follows the file header at offset 14
{
    u4 headerSize;       // 40 for this header; 108 and 124 for its longer versions
    s4 width;            // image width in pixels
    s4 height;           // image height in pixels; negative when the rows are stored top-down
    u2 planes;           // always 1
    u2 bitsPerPixel;     // 1, 4, 8, 16, 24 or 32
    u4 compression;      // 0 none, 1 RLE8, 2 RLE4, 3 bit fields
    u4 imageSize;        // size of the pixel array in bytes; may be 0 when uncompressed
    s4 xPixelsPerMeter;  // horizontal resolution
    s4 yPixelsPerMeter;  // vertical resolution
    u4 colorsUsed;       // colours in the palette; 0 means all that the bit depth allows
    u4 colorsImportant;  // colours that matter; 0 means all
};

struct GifHeader // GIF header and logical screen descriptor: the first 13 bytes of a .gif file
{
    char signature[3];   // "GIF"
    char version[3];     // "87a" or "89a"
    u2 screenWidth;      // logical screen width in pixels
    u2 screenHeight;     // logical screen height in pixels
    u1 flags;            // bit 7 global colour table follows, bits 4-6 colour resolution - 1, bit 3 sorted, bits 0-2 table size (2 to the power of value + 1 entries)
    u1 backgroundIndex;  // background colour's index in the global colour table
    u1 aspectRatio;      // pixel aspect ratio: 0 none given, else (value + 15) / 64
};

struct PngHeader // PNG signature and the IHDR chunk that follows it: the first 33 bytes of a .png file
{
    u1 signature[8];     // 137 80 78 71 13 10 26 10
    u1 ihdrLength[4];    // length of the chunk's data, big-endian: 0 0 0 13
    char ihdrType[4];    // "IHDR"
    u1 width[4];         // image width in pixels, big-endian (most significant byte first)
    u1 height[4];        // image height in pixels, big-endian
    u1 bitDepth;         // bits per sample or palette index: 1, 2, 4, 8 or 16
    u1 colorType;        // 0 greyscale, 2 truecolour, 3 indexed, 4 greyscale with alpha, 6 truecolour with alpha
    u1 compression;      // 0: deflate
    u1 filter;           // 0: adaptive filtering
    u1 interlace;        // 0 none, 1 Adam7
    u1 ihdrCrc[4];       // CRC-32 of the chunk's type and data, big-endian
};

struct TgaHeader // TGA (Truevision) header: the first 18 bytes of a .tga file
{
    u1 idLength;         // length of the image ID field after this header
    u1 colorMapType;     // 0 no colour map, 1 colour map present
    u1 imageType;        // 0 no image, 1 colour-mapped, 2 truecolour, 3 greyscale; 9, 10, 11 the same run-length encoded
    u2 colorMapFirst;    // index of the first colour map entry
    u2 colorMapLength;   // number of colour map entries
    u1 colorMapEntryBits;// bits per colour map entry: 15, 16, 24 or 32
    u2 xOrigin;          // horizontal position of the lower left corner
    u2 yOrigin;          // vertical position of the lower left corner
    u2 width;            // image width in pixels
    u2 height;           // image height in pixels
    u1 pixelDepth;       // bits per pixel
    u1 descriptor;       // bits 0-3 alpha bits per pixel, bit 4 right to left, bit 5 top to bottom
};

// ---- archives

struct ZipLocalHeader // ZIP local file header: before each member's data; the name and the extra field follow it
{
    u4 signature;        // 67324752 (0x04034b50, "PK\3\4")
    u2 versionNeeded;    // version needed to extract, times 10 (20 = 2.0)
    u2 flags;            // bit 0 encrypted, bit 3 sizes in a data descriptor after the data, bit 11 UTF-8 names
    u2 compression;      // 0 stored, 8 deflate, 12 bzip2, 14 LZMA
    u2 modTime;          // MS-DOS time: hours << 11 | minutes << 5 | seconds / 2
    u2 modDate;          // MS-DOS date: (year - 1980) << 9 | month << 5 | day
    u4 crc32;            // CRC-32 of the uncompressed data
    u4 compressedSize;   // bytes of data stored
    u4 uncompressedSize; // bytes of data after extraction
    u2 nameLength;       // length of the file name that follows
    u2 extraLength;      // length of the extra field after the name
};

struct ZipCentralEntry // ZIP central directory entry: one per member, near the end of the archive
{
    u4 signature;        // 33639248 (0x02014b50, "PK\1\2")
    u2 versionMadeBy;    // high byte the system (0 MS-DOS, 3 Unix), low byte the version times 10
    u2 versionNeeded;    // version needed to extract, times 10
    u2 flags;            // as in the local header
    u2 compression;      // 0 stored, 8 deflate
    u2 modTime;          // MS-DOS time
    u2 modDate;          // MS-DOS date
    u4 crc32;            // CRC-32 of the uncompressed data
    u4 compressedSize;   // bytes of data stored
    u4 uncompressedSize; // bytes of data after extraction
    u2 nameLength;       // length of the file name that follows
    u2 extraLength;      // length of the extra field after the name
    u2 commentLength;    // length of the member's comment after the extra field
    u2 diskStart;        // number of the disk the member starts on
    u2 internalAttributes; // bit 0: the data is text
    u4 externalAttributes; // system attributes; on Unix the mode in the high 16 bits
    u4 localHeaderOffset;  // offset of the member's local header
};

struct ZipEndRecord // ZIP end of central directory record: the last 22 bytes of an archive without a comment
{
    u4 signature;        // 101010256 (0x06054b50, "PK\5\6")
    u2 diskNumber;       // number of this disk
    u2 centralDisk;      // disk where the central directory starts
    u2 entriesOnDisk;    // central directory entries on this disk
    u2 totalEntries;     // central directory entries in all
    u4 centralSize;      // size of the central directory in bytes
    u4 centralOffset;    // offset of the central directory's start
    u2 commentLength;    // length of the archive comment that follows
};

struct GzipHeader // gzip member header: the first 10 bytes of a .gz file
{
    u1 id1;              // 31
    u1 id2;              // 139
    u1 method;           // 8: deflate
    u1 flags;            // 1 text, 2 header CRC, 4 extra field, 8 file name, 16 comment follow
    u4 modTime;          // modification time in seconds since 1970, 0 when none
    u1 extraFlags;       // 2 slowest compression, 4 fastest
    u1 os;               // 0 FAT, 3 Unix, 7 Macintosh, 11 NTFS, 255 unknown
};

struct TarHeader // tar header block in the ustar form: 512 bytes before each member's data; numbers are octal text
{
    char name[100];      // file name, NUL-terminated unless it fills the field
    char mode[8];        // permission bits, octal
    char uid[8];         // owner's user id, octal
    char gid[8];         // owner's group id, octal
    char size[12];       // size of the data in bytes, octal
    char mtime[12];      // modification time in seconds since 1970, octal
    char checksum[8];    // sum of the header's bytes with this field taken as spaces, octal
    char typeflag;       // '0' file, '1' hard link, '2' symbolic link, '5' directory
    char linkname[100];  // target of a link
    char magic[6];       // "ustar" and a NUL
    char version[2];     // "00"
    char uname[32];      // owner's user name
    char gname[32];      // owner's group name
    char devmajor[8];    // device major number, octal
    char devminor[8];    // device minor number, octal
    char prefix[155];    // leading folders of a name longer than 100 characters
    char pad[12];        // fills the block to 512 bytes
};

// ---- sound

struct WavRiffHeader // RIFF header of a .wav file: the first 12 bytes
{
    char riff[4];        // "RIFF"
    u4 riffSize;         // size of the file less these 8 bytes
    char wave[4];        // "WAVE"
};

struct WavFmtChunk // WAV fmt chunk: the sound's format, usually right after the RIFF header at offset 12
{
    char chunkId[4];     // "fmt "
    u4 chunkSize;        // 16 for PCM; more when extra format bytes follow
    u2 audioFormat;      // 1 PCM, 3 IEEE floating point, 6 A-law, 7 mu-law, 65534 extensible
    u2 channels;         // 1 mono, 2 stereo
    u4 sampleRate;       // samples per second per channel
    u4 byteRate;         // bytes per second: sampleRate * blockAlign
    u2 blockAlign;       // bytes per frame: channels * bitsPerSample / 8
    u2 bitsPerSample;    // bits of one sample of one channel
};

// ---- executables

struct Elf64Header // ELF file header of a 64-bit object, executable or library: the first 64 bytes
{
    u1 magic0;           // 127
    char magic[3];       // "ELF"
    u1 fileClass;        // 1 32-bit, 2 64-bit
    u1 dataEncoding;     // 1 little-endian, 2 big-endian
    u1 identVersion;     // 1
    u1 osAbi;            // 0 System V, 3 Linux, 9 FreeBSD
    u1 abiVersion;       // version of that ABI
    u1 pad[7];           // 0
    u2 type;             // 1 relocatable, 2 executable, 3 shared object or position-independent executable, 4 core
    u2 machine;          // 3 x86, 40 ARM, 62 x86-64, 183 AArch64, 243 RISC-V
    u4 version;          // 1
    u8 entry;            // virtual address where execution starts, 0 when none
    u8 phoff;            // file offset of the program header table
    u8 shoff;            // file offset of the section header table
    u4 flags;            // processor-specific flags
    u2 ehsize;           // size of this header: 64
    u2 phentsize;        // size of one program header: 56
    u2 phnum;            // number of program headers
    u2 shentsize;        // size of one section header: 64
    u2 shnum;            // number of section headers
    u2 shstrndx;         // index of the section that holds the section names
};

struct Elf64ProgramHeader // ELF64 program header: one segment; the table starts at phoff
{
    u4 type;             // 1 load, 2 dynamic, 3 interpreter, 4 note, 6 program header table, 7 TLS
    u4 flags;            // 1 execute, 2 write, 4 read
    u8 offset;           // file offset of the segment
    u8 vaddr;            // virtual address in memory
    u8 paddr;            // physical address, where it matters
    u8 filesz;           // bytes of the segment in the file
    u8 memsz;            // bytes of the segment in memory
    u8 align;            // alignment in the file and in memory
};

struct Elf64SectionHeader // ELF64 section header: one section; the table starts at shoff
{
    u4 name;             // offset of the name in the section-name string table
    u4 type;             // 0 unused, 1 program data, 2 symbol table, 3 string table, 4 relocations with addends, 6 dynamic, 7 note, 8 no file data (bss), 11 dynamic symbols
    u8 flags;            // 1 writable, 2 occupies memory, 4 executable
    u8 addr;             // virtual address in memory, 0 when not loaded
    u8 offset;           // file offset of the section's data
    u8 size;             // size of the section in bytes
    u4 link;             // index of an associated section
    u4 info;             // extra information, by type
    u8 addralign;        // alignment of the section
    u8 entsize;          // size of one entry for sections of fixed-size entries
};

struct DosHeader // MS-DOS executable header: the first 64 bytes of an .exe; a PE file's stub
{
    char magic[2];       // "MZ"
    u2 lastPageBytes;    // bytes used in the last 512-byte page
    u2 pages;            // number of 512-byte pages in the file
    u2 relocations;      // entries in the relocation table
    u2 headerParagraphs; // size of the header in 16-byte paragraphs
    u2 minAlloc;         // paragraphs needed beyond the program
    u2 maxAlloc;         // paragraphs wanted beyond the program
    u2 initialSS;        // initial stack segment, relative
    u2 initialSP;        // initial stack pointer
    u2 checksum;         // checksum, usually 0
    u2 initialIP;        // initial instruction pointer
    u2 initialCS;        // initial code segment, relative
    u2 relocTableOffset; // file offset of the relocation table
    u2 overlay;          // overlay number, 0 for the main program
    u2 reserved[4];      // 0
    u2 oemId;            // OEM identifier
    u2 oemInfo;          // OEM information
    u2 reserved2[10];    // 0
    u4 peOffset;         // file offset of the PE signature ("PE" and two zero bytes)
};

struct PeHeader // PE signature and COFF file header: at the offset the DOS header's peOffset gives
{
    char signature[2];   // "PE"
    u2 signatureZero;    // 0
    u2 machine;          // 332 (0x14c) x86, 34404 (0x8664) x86-64, 43620 (0xaa64) ARM64
    u2 numberOfSections; // entries in the section table
    u4 timeDateStamp;    // link time in seconds since 1970
    u4 symbolTableOffset; // file offset of the COFF symbol table, 0 when none
    u4 numberOfSymbols;  // entries in the symbol table
    u2 optionalHeaderSize; // size of the optional header that follows
    u2 characteristics;  // 2 executable, 32 large addresses, 8192 DLL
};

struct CoffHeader // COFF file header: the first 20 bytes of an object file (.obj)
{
    u2 machine;          // 332 (0x14c) x86, 34404 (0x8664) x86-64, 43620 (0xaa64) ARM64
    u2 numberOfSections; // entries in the section table
    u4 timeDateStamp;    // creation time in seconds since 1970
    u4 symbolTableOffset; // file offset of the symbol table
    u4 numberOfSymbols;  // entries in the symbol table
    u2 optionalHeaderSize; // 0 for an object file
    u2 characteristics;  // flags of the file
};

struct Pe32PlusOptionalHeader // PE32+ optional header of a 64-bit image: follows the PE header
{
    u2 magic;            // 523 (0x20b) PE32+; 267 (0x10b) is the 32-bit form, laid out differently
    u1 majorLinkerVersion; // linker's major version
    u1 minorLinkerVersion; // linker's minor version
    u4 sizeOfCode;       // bytes of all code sections
    u4 sizeOfInitializedData;   // bytes of all initialised data sections
    u4 sizeOfUninitializedData; // bytes of all uninitialised data sections
    u4 entryPoint;       // address of the entry point, relative to the image base
    u4 baseOfCode;       // address of the code, relative to the image base
    u8 imageBase;        // preferred load address
    u4 sectionAlignment; // alignment of sections in memory
    u4 fileAlignment;    // alignment of section data in the file
    u2 majorOsVersion;   // required system version, major
    u2 minorOsVersion;   // required system version, minor
    u2 majorImageVersion; // image version, major
    u2 minorImageVersion; // image version, minor
    u2 majorSubsystemVersion; // subsystem version, major
    u2 minorSubsystemVersion; // subsystem version, minor
    u4 win32VersionValue; // 0
    u4 sizeOfImage;      // bytes of the image in memory
    u4 sizeOfHeaders;    // bytes of all headers, rounded to the file alignment
    u4 checkSum;         // image checksum
    u2 subsystem;        // 1 native, 2 graphical, 3 console, 10 EFI application
    u2 dllCharacteristics; // 64 relocatable, 256 no-execute compatible, 32 high-entropy addresses
    u8 stackReserve;     // stack size reserved
    u8 stackCommit;      // stack size committed at start
    u8 heapReserve;      // heap size reserved
    u8 heapCommit;       // heap size committed at start
    u4 loaderFlags;      // 0
    u4 numberOfRvaAndSizes; // data directory entries that follow, usually 16
    u4 dataDirectories[32]; // address and size pairs: export, import, resource, exception, certificate, relocation, debug, architecture, global pointer, TLS, load configuration, bound import, import address table, delay import, runtime header, reserved
};
