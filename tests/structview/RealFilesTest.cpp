// The shipped structure definitions over files that tools on this machine wrote: Qt's image
// writers, Python's zipfile, wave, gzip and tarfile modules, and the linker (this program).
#include "structview/StructDefs.h"
#include "structview/StructValue.h"

#include "TempDir.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <elf.h>

#include <cstring>

namespace {

// The path goes to the file system in its encoded form. The bytes come back as a counted string,
// so NUL bytes inside a binary file do not cut the result short.
QByteArray ReadAll(const QString& path) {
    return QByteArray::fromStdString(ReadFileBytes(QFile::encodeName(path).toStdString()));
}

using CExpected = QList<QPair<const char*, QString>>;

// Each member shows its value.
void Expect(const QMap<QString, QString>& shown, const CExpected& expected) {
    for (const auto& [pszName, value] : expected)
        QVERIFY2(shown.value(pszName) == value,
                 qPrintable(QStringLiteral("%1 = %2, not %3")
                                .arg(pszName, shown.value(pszName, "<none>"), value)));
}

} // namespace

// Qt Test runs the private slots in declaration order on a single object, after initTestCase. They
// share one directory and one loaded definition table. Each slot writes its own file there and
// compares what Members shows with values known from how the file was made.
class RealFilesTest : public QObject {
    Q_OBJECT

private:
    // Lives as long as the test object and is removed with it. The slots share it, so a new test
    // needs a file name of its own.
    QTemporaryDir m_dir;
    // Filled once in initTestCase; Members reads it afterwards.
    CStructDefs m_defs;

    // Member name -> shown value of structure name laid over data at nPos, packed.
    QMap<QString, QString> Members(const QString& name, const QByteArray& data, int64_t nPos) {
        // A name that no structure has leaves this map empty, so later lookups give empty strings
        // instead of an error.
        QMap<QString, QString> values;
        for (int nStruct : m_defs.Structures()) {
            if (QString::fromStdString(m_defs.NameOf(nStruct)) != name)
                continue;
            // Alignment 1 puts the members end to end, as file formats store them. Array elements
            // arrive as separate slots, which is why the tests look up keys such as "width[2]".
            for (const CStructSlot& slot : m_defs.Layout(nStruct, 1)) {
                const int nType = m_defs.m_items[size_t(slot.m_nItem)].nType;
                values.insert(QString::fromStdString(m_defs.NameOf(slot.m_nItem)),
                              QString::fromStdString(FormatValue(
                                  nType, reinterpret_cast<const uint8_t*>(data.constData()),
                                  data.size(), nPos + slot.m_nOffset, slot.m_nSize)));
            }
        }
        return values;
    }
    // Joins the shown text of field[0] to field[n-1]: "ihdrType" with n = 4 reads ihdrType[0] to
    // ihdrType[3]. An element missing from the map adds nothing, so the comparison then fails on a
    // shorter string.
    static QString Chars(const QMap<QString, QString>& m, const QString& field, int n) {
        QString s;
        for (int i = 0; i < n; ++i)
            s += m.value(QStringLiteral("%1[%2]").arg(field).arg(i));
        return s;
    }
    // The script runs inside m_dir, so it can write 'a.zip' by its bare name and the test finds it
    // there. A successful run gives an empty string; otherwise the result is what the script wrote
    // to standard error, which the callers print.
    QString Python(const QString& script) {
        QProcess p;
        p.setWorkingDirectory(m_dir.path());
        p.start(QStringLiteral("python3"), {QStringLiteral("-c"), script});
        if (!p.waitForFinished(20000) || p.exitCode() != 0)
            return QString::fromLocal8Bit(p.readAllStandardError());
        return QString();
    }

private slots:
    // Qt Test calls this before the other slots and skips them if it fails, so they can rely on
    // the directory and the definitions being there.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        int nPos = 0;
        const QString shipped = qEnvironmentVariable("ZANDREL_PROGRAM_DIR") + "/structs.cp";
        QCOMPARE(m_defs.Load(QFile::encodeName(shipped).toStdString(), nPos), CStructDefs::loadOk);
    }

    void pngFromQt() {
        const QString path = m_dir.path() + "/a.png";
        // A width of 300 does not fit in one byte, so the test would notice a wrong byte order.
        // The format has an alpha channel, which PNG records as colour type 6 with 8 bits per
        // channel.
        QImage image(300, 21, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(path, "PNG"));
        const auto m = Members("PngHeader", ReadAll(path), 0);
        QCOMPARE(Chars(m, "ihdrType", 4), QString("IHDR"));
        // Big-endian, byte by byte: 300 = 1 * 256 + 44.
        Expect(m, {{"signature[0]", "137"},
                   {"signature[1]", "80"},
                   {"ihdrLength[3]", "13"},
                   {"width[0]", "0"},
                   {"width[1]", "0"},
                   {"width[2]", "1"},
                   {"width[3]", "44"},
                   {"height[2]", "0"},
                   {"height[3]", "21"},
                   {"bitDepth", "8"},
                   {"colorType", "6"},
                   {"interlace", "0"}});
    }

    void bmpFromQt() {
        const QString path = m_dir.path() + "/a.bmp";
        // An odd width makes row padding matter: at 24 bits a row is 37 * 3 = 111 bytes and has to
        // grow to 112.
        QImage image(37, 21, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(path, "BMP"));
        const QByteArray data = ReadAll(path);
        const auto file = Members("BmpFileHeader", data, 0);
        QCOMPARE(Chars(file, "signature", 2), QString("BM"));
        QCOMPARE(file.value("fileSize"), QString::number(data.size()));
        // The info header starts right after the 14-byte file header.
        const auto info = Members("BmpInfoHeader", data, 14);
        QCOMPARE(info.value("headerSize"), QString("40"));
        QCOMPARE(info.value("width"), QString("37"));
        QCOMPARE(info.value("height"), QString("21"));
        QCOMPARE(info.value("planes"), QString("1"));
        // Either depth is accepted, and the row length below is worked out from the one found.
        const int nBits = info.value("bitsPerPixel").toInt();
        QVERIFY2(nBits == 24 || nBits == 32, qPrintable(info.value("bitsPerPixel")));
        // The pixel rows follow the headers and fill the file to its end.
        const int nRow = (37 * nBits / 8 + 3) / 4 * 4;
        // Rows are rounded up to a multiple of four bytes by integer division. At 24 bits, (111 +
        // 3) / 4 * 4 = 112, so 21 rows take 2352 bytes; at 32 bits a row is 148 bytes and the rows
        // take 3108.
        QCOMPARE(file.value("pixelOffset").toInt() + 21 * nRow, int(data.size()));
    }

    void zipFromPython() {
        const QString err =
            Python("import zipfile\n"
                   "with zipfile.ZipFile('a.zip', 'w', zipfile.ZIP_DEFLATED) as z:\n"
                   "    z.writestr('hello.txt', 'hello, hello, hello')\n");
        QVERIFY2(err.isEmpty(), qPrintable(err));
        const QByteArray data = ReadAll(m_dir.path() + "/a.zip");
        const auto local = Members("ZipLocalHeader", data, 0);
        // The four signature bytes read as one little-endian number: "PK", 3, 4 is 0x04034b50, or
        // 67324752. The two signatures below are built the same way.
        QCOMPARE(local.value("signature"), QString("67324752"));
        QCOMPARE(local.value("compression"), QString("8"));
        QCOMPARE(local.value("nameLength"), QString("9"));
        QCOMPARE(local.value("uncompressedSize"), QString("19"));
        // The name follows the fixed 30-byte part of the local header directly.
        QCOMPARE(data.mid(30, 9), QByteArray("hello.txt"));
        // The end record is 22 bytes long when the archive has no comment, as here, so it can be
        // found by counting back from the end of the file.
        const auto end = Members("ZipEndRecord", data, data.size() - 22);
        QCOMPARE(end.value("signature"), QString("101010256"));
        QCOMPARE(end.value("totalEntries"), QString("1"));
        // Follows the archive's own link: the end record says where the central directory begins.
        const auto central = Members("ZipCentralEntry", data, end.value("centralOffset").toInt());
        QCOMPARE(central.value("signature"), QString("33639248"));
        QCOMPARE(central.value("nameLength"), QString("9"));
        QCOMPARE(central.value("crc32"), local.value("crc32"));
        QCOMPARE(central.value("localHeaderOffset"), QString("0"));
        // One entry: 46 fixed bytes and the 9-byte name, with no extra field or comment.
        QCOMPARE(end.value("centralSize"), QString::number(46 + 9));
    }

    void wavFromPython() {
        const QString err = Python("import wave\n"
                                   "w = wave.open('a.wav', 'wb')\n"
                                   "w.setnchannels(2); w.setsampwidth(2); w.setframerate(22050)\n"
                                   "w.writeframes(bytes(400)); w.close()\n");
        QVERIFY2(err.isEmpty(), qPrintable(err));
        const QByteArray data = ReadAll(m_dir.path() + "/a.wav");
        const auto riff = Members("WavRiffHeader", data, 0);
        QCOMPARE(Chars(riff, "riff", 4), QString("RIFF"));
        QCOMPARE(Chars(riff, "wave", 4), QString("WAVE"));
        // The RIFF size leaves out the first 8 bytes, which are the id and the size field itself.
        QCOMPARE(riff.value("riffSize"), QString::number(data.size() - 8));
        const auto fmt = Members("WavFmtChunk", data, 12);
        // The chunk id is "fmt" and a trailing blank, so three characters are compared.
        QCOMPARE(Chars(fmt, "chunkId", 3), QString("fmt"));
        // The derived fields follow from the script: blockAlign = 2 channels * 2 bytes = 4, and
        // byteRate = 22050 * 4 = 88200.
        Expect(fmt, {{"chunkSize", "16"},
                     {"audioFormat", "1"},
                     {"channels", "2"},
                     {"sampleRate", "22050"},
                     {"byteRate", "88200"},
                     {"blockAlign", "4"},
                     {"bitsPerSample", "16"}});
    }

    void gzipAndTarFromPython() {
        const QString err =
            Python("import gzip, tarfile, io\n"
                   "open('a.gz', 'wb').write(gzip.compress(b'some text', mtime=1234567890))\n"
                   "with tarfile.open('a.tar', 'w', format=tarfile.USTAR_FORMAT) as t:\n"
                   "    i = tarfile.TarInfo('notes.txt'); i.size = 5; i.mode = 0o644\n"
                   "    t.addfile(i, io.BytesIO(b'12345'))\n");
        QVERIFY2(err.isEmpty(), qPrintable(err));
        // The script passes a fixed mtime, so modTime has a known value instead of the current
        // time.
        const auto gz = Members("GzipHeader", ReadAll(m_dir.path() + "/a.gz"), 0);
        Expect(gz, {{"id1", "31"}, {"id2", "139"}, {"method", "8"}, {"modTime", "1234567890"}});
        const auto tar = Members("TarHeader", ReadAll(m_dir.path() + "/a.tar"), 0);
        QCOMPARE(Chars(tar, "name", 9), QString("notes.txt"));
        QCOMPARE(tar.value("name[9]"), QString("?")); // the terminating NUL
        QCOMPARE(Chars(tar, "magic", 5), QString("ustar"));
        // Tar stores numbers as octal digits in text. The size 5 is padded with zeros to 11
        // digits, and the mode 0o644 below to 7.
        QCOMPARE(Chars(tar, "size", 11), QString("00000000005"));
        QCOMPARE(Chars(tar, "mode", 7), QString("0000644"));
        QCOMPARE(tar.value("typeflag"), QString("0"));
    }

    // This test program, read by the system's own ELF declarations for comparison.
    void elfOfThisProgram() {
        const QByteArray data = ReadAll(QCoreApplication::applicationFilePath());
        QVERIFY(size_t(data.size()) > sizeof(Elf64_Ehdr));
        Elf64_Ehdr eh;
        // Copying into a local header avoids any assumption about how the byte buffer is aligned.
        std::memcpy(&eh, data.constData(), sizeof eh);
        const auto h = Members("Elf64Header", data, 0);
        QCOMPARE(Chars(h, "magic", 3), QString("ELF"));
        // The literal sizes hold for 64-bit ELF, which fileClass 2 stands for. The other values
        // come from the system's own view of the same bytes.
        Expect(h, {{"magic0", "127"},
                   {"fileClass", "2"},
                   {"machine", QString::number(eh.e_machine)},
                   {"phoff", QString::number(eh.e_phoff)},
                   {"shoff", QString::number(eh.e_shoff)},
                   {"entry", QString::number(eh.e_entry)},
                   {"ehsize", "64"},
                   {"phentsize", "56"},
                   {"shentsize", "64"},
                   {"shnum", QString::number(eh.e_shnum)}});
#if defined(__x86_64__)
        QCOMPARE(h.value("machine"), QString("62"));
#endif
        // Both sides step through the same table: sizeof ph is 56, the stride given to Members.
        for (int i = 0; i < eh.e_phnum; ++i) {
            Elf64_Phdr ph;
            std::memcpy(&ph, data.constData() + eh.e_phoff + i * sizeof ph, sizeof ph);
            const auto p = Members("Elf64ProgramHeader", data, int64_t(eh.e_phoff) + i * 56);
            QCOMPARE(p.value("type"), QString::number(ph.p_type));
            QCOMPARE(p.value("offset"), QString::number(ph.p_offset));
            QCOMPARE(p.value("filesz"), QString::number(ph.p_filesz));
            QCOMPARE(p.value("align"), QString::number(ph.p_align));
        }
        // The section of the section names is a string table.
        const auto s =
            Members("Elf64SectionHeader", data, int64_t(eh.e_shoff) + eh.e_shstrndx * 64);
        // e_shstrndx is an index into the section header table, whose entries are 64 bytes each.
        QCOMPARE(s.value("type"), QString::number(SHT_STRTAB));
    }
};

// Provides a QCoreApplication without a window system, which applicationFilePath needs. The moc
// include below supplies the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(RealFilesTest)
#include "RealFilesTest.moc"
