// The shipped "structs.cp": it loads, every structure and member is described, and each
// header has the size its format gives it.
#include "structview/StructDefs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

namespace {

// Without the variable the path is relative to the working directory, so the test then has to be
// started from the source root.
std::string ShippedPath() {
    const char* pszSource = std::getenv("ZANDREL_SOURCE_DIR");
    return std::string(pszSource ? pszSource : ".") + "/data/structs/structs.cp";
}

} // namespace

TEST(ShippedStructsTest, LoadsWithADescriptionForEveryItem) {
    CStructDefs defs;
    int nPos = 0;
    ASSERT_EQ(defs.Load(ShippedPath(), nPos), CStructDefs::loadOk) << defs.m_strError;
    // Packed sizes, for example PngHeader: 8 signature bytes, 4 for the length, 4 for the type, 13
    // of data and 4 for the checksum make 33.
    const std::map<std::string, int64_t> sizes = {
        {"BmpFileHeader", 14},
        {"BmpInfoHeader", 40},
        {"GifHeader", 13},
        {"PngHeader", 33},
        {"TgaHeader", 18},
        {"ZipLocalHeader", 30},
        {"ZipCentralEntry", 46},
        {"ZipEndRecord", 22},
        {"GzipHeader", 10},
        {"TarHeader", 512},
        {"WavRiffHeader", 12},
        {"WavFmtChunk", 24},
        {"Elf64Header", 64},
        {"Elf64ProgramHeader", 56},
        {"Elf64SectionHeader", 64},
        {"DosHeader", 64},
        {"PeHeader", 24},
        {"CoffHeader", 20},
        {"Pe32PlusOptionalHeader", 240},
    };
    std::map<std::string, int64_t> found;
    for (int nStruct : defs.Structures()) {
        const std::string& name = defs.NameOf(nStruct);
        EXPECT_FALSE(defs.DescriptionOf(nStruct).empty()) << name;
        for (const CStructSlot& slot : defs.Layout(nStruct, 1))
            EXPECT_FALSE(defs.DescriptionOf(slot.m_nItem).empty())
                << name << "." << defs.NameOf(slot.m_nItem);
        found[name] = defs.SlotSize(nStruct, 1);
    }
    // Comparing whole maps also catches a structure that is missing or extra, so one added to the
    // shipped file needs an entry above.
    EXPECT_EQ(found, sizes);
}
