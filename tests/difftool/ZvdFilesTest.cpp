/*
 * Tests generating, checking and applying difference files at the level of whole files, with no
 * windows. The usual path is ZvdGenerateFiles, then ZvdCheckDiffFile, which fills a header, then
 * ZvdUpgradeFiles, which takes that header along with the paths. CRecordingHost plays the user
 * interface: it keeps the messages, counts the servicing calls and can press Cancel at a chosen
 * one. Compose builds the expected file in memory from the generator, so the output of the file
 * job can be compared byte for byte. The failure tests check the message, that progress was
 * closed, and that no output was left or changed.
 */
#include "TempDir.h"
#include "ZvdTestData.h"
#include "common/CrcEngine.h"
#include "difftool/ZvdFormat.h"
#include "difftool/ZvdGenerator.h"
#include "difftool/ZvdJobs.h"
#include "difftool/ZvdMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <utility>

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

namespace {

// A host that shows nothing. Each servicing call counts as one step of the job, which lets a test
// place a cancel at an exact step and repeat it.
class CRecordingHost : public CZvdHost {
public:
    std::vector<std::string> messages;
    std::vector<int> timers;
    // nOpen goes up at BeginProgress and down at EndProgress, so 0 after a job means that the two
    // were paired, also on a failure path. A negative nCancelAfter means that Cancel is not
    // pressed.
    int nServiced = 0, nCancelAfter = -1, nOpen = 0;

    void Message(const std::string& s, EZvdIcon) override { messages.push_back(s); }
    void BeginProgress(int ms) override {
        timers.push_back(ms);
        ++nOpen;
    }
    void EndProgress() override { --nOpen; }
    void SetProgress(int) override {}
    void ServiceMessages() override { ++nServiced; }
    // With nCancelAfter = 1 this is false until the first ServiceMessages and true from then on;
    // like a real cancel, it does not go back.
    bool CancelPressed() const override { return nCancelAfter >= 0 && nServiced >= nCancelAfter; }
};

// Google Test builds a new fixture for each test, so each starts with its own temporary folder and
// can use short names such as "old" and "d.zvd" again.
class ZvdFiles : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return m_tmp.File(name); }
    std::string Write(const std::string& name, const Bytes& data) const {
        return m_tmp.Write(name, {reinterpret_cast<const char*>(data.data()), data.size()});
    }
    static Bytes Read(const std::string& path) {
        const std::string s = ReadFileBytes(path);
        return Bytes(s.begin(), s.end());
    }

    // A valid difference file of these bytes, written as the format lays it out.
    static Bytes Compose(const Bytes& oldData, const Bytes& newData, const std::string& nameOld,
                         const std::string& nameNew) {
        CZvdHeader h{Crc32Of(oldData.data(), oldData.size()),
                     Crc32Of(newData.data(), newData.size()), nameOld, nameNew};
        auto head = h.Bytes();
        Bytes file(head.begin(), head.end());
        // The generator works on a copy, and WriteBody must get that same buffer with the pieces
        // found in it. The caller's newData stays as it was.
        Bytes work = newData;
        CZvdGenerator gen;
        // EXPECT and not ASSERT, because ASSERT returns without a value and so cannot be used in a
        // function that returns Bytes.
        EXPECT_EQ(gen.Run(oldData.data(), oldData.size(), work), EZvdGen::Ok);
        CZvdGenerator::WriteBody(work, gen.Pieces(), [&](const void* p, size_t n) {
            file.insert(file.end(), static_cast<const uint8_t*>(p),
                        static_cast<const uint8_t*>(p) + n);
            return true;
        });
        return WithCrc(file);
    }
    // Appends the CRC of the bytes passed in. A 76-byte header becomes 80 bytes: the CRC covers
    // bytes 0 to 75 and is stored at 76. It is also used to make a deliberately damaged file pass
    // the CRC check again.
    static Bytes WithCrc(Bytes file) {
        file.resize(file.size() + 4);
        ZvdPut32(&file[file.size() - 4], Crc32Of(file.data(), file.size() - 4));
        return file;
    }

    CTempDir m_tmp;
};

} // namespace

TEST(ZvdFormat, NameFieldsAndOutputExtension) {
    const std::string forty(40, 'n');
    // The field has 32 bytes, the last of them kept for the terminator, so a name of 40 characters
    // is cut to 31.
    const auto field = ZvdNameField(forty);
    EXPECT_EQ(std::string(field.begin(), field.begin() + 31), forty.substr(0, 31));
    EXPECT_EQ(field[31], 0);
    CZvdHeader h;
    ASSERT_TRUE(h.Parse(CZvdHeader{1, 2, forty, "b"}.Bytes().data(), kZvdHeaderSize));
    EXPECT_EQ(h.nameOld, forty.substr(0, 31));
    EXPECT_EQ(h.nameNew, "b");
    EXPECT_EQ(ZvdBaseName("/a/b/c.bin"), "c.bin");
    EXPECT_EQ(ZvdBaseName("c.bin"), "c.bin");
    // The extension is recognised in any mix of cases and then left as typed. Otherwise ".zvd" is
    // appended, also after another extension, and to a name that is just "zvd" with no dot.
    EXPECT_EQ(ZvdDiffPath("/x/out"), "/x/out.zvd");
    EXPECT_EQ(ZvdDiffPath("/x/OUT.ZVD"), "/x/OUT.ZVD");
    EXPECT_EQ(ZvdDiffPath("/x/out.Zvd"), "/x/out.Zvd");
    EXPECT_EQ(ZvdDiffPath("/x/out.zv"), "/x/out.zv.zvd");
    EXPECT_EQ(ZvdDiffPath("zvd"), "zvd.zvd");
}

TEST_F(ZvdFiles, GeneratedFileIsTheFormatsBytesAndRebuildsNew) {
    const Bytes oldData = ZvdTestData::Structured(50000, 1);
    const Bytes newData = ZvdTestData::Edited(oldData, 40, 2);
    const std::string strOld = Write("a-rather-long-name-of-the-old-file.bin", oldData);
    const std::string strNew = Write("new.bin", newData);
    CRecordingHost host;
    ASSERT_TRUE(ZvdGenerateFiles(strOld, strNew, Path("out"), host));
    EXPECT_EQ(host.messages, std::vector<std::string>{ZvdMsg::kReady});
    // The number given to BeginProgress differs by job: 500 for generating and, below, 300 for
    // rebuilding.
    EXPECT_EQ(host.timers, std::vector<int>{500});
    EXPECT_EQ(host.nOpen, 0);
    const Bytes file = Read(Path("out.zvd"));
    // The header holds the file name without its folder, cut to 31 characters, which is why the
    // expected name ends in "old-f".
    EXPECT_EQ(file, Compose(oldData, newData, "a-rather-long-name-of-the-old-f", "new.bin"));
    EXPECT_LT(file.size(), newData.size() / 4);

    CZvdHeader h;
    // The check fills h, and the upgrade below relies on it for the CRCs, so the two calls belong
    // in this order.
    ASSERT_EQ(ZvdCheckDiffFile(Path("out.zvd"), h), EZvdCheck::Ok);
    EXPECT_EQ(h.nameOld, "a-rather-long-name-of-the-old-f");
    EXPECT_EQ(h.crcNew, Crc32Of(newData.data(), newData.size()));
    CRecordingHost up;
    ASSERT_TRUE(ZvdUpgradeFiles(Path("out.zvd"), h, strOld, Path("rebuilt"), up));
    EXPECT_EQ(up.messages, std::vector<std::string>{ZvdMsg::kUpdated});
    EXPECT_EQ(up.timers, std::vector<int>{300});
    EXPECT_EQ(Read(Path("rebuilt")), newData);
}

// NEW is let go of behind its CRC pass and behind the generator, a few megabytes at a time,
// and read again where needed; the literal is written in parts as it is found. A NEW of several
// such steps, with a literal of several parts, still gives the same bytes.
TEST_F(ZvdFiles, NewLargerThanItsReleaseStepsGivesTheSameFile) {
    const Bytes oldData = ZvdTestData::Random(17 << 20, 7);
    Bytes newData = ZvdTestData::Edited(oldData, 30, 8);
    const Bytes inserted = ZvdTestData::Random(150000, 9);
    // 150,000 random bytes put in at 9 MB occur nowhere in OLD, so they have to travel as literal
    // bytes, in the middle of a NEW of about 17 MB.
    newData.insert(newData.begin() + (9 << 20), inserted.begin(), inserted.end());
    const std::string strOld = Write("old", oldData), strNew = Write("new", newData);
    CRecordingHost host;
    ASSERT_TRUE(ZvdGenerateFiles(strOld, strNew, Path("big"), host));
    EXPECT_EQ(host.messages, std::vector<std::string>{ZvdMsg::kReady});
    const Bytes file = Read(Path("big.zvd"));
    EXPECT_EQ(file, Compose(oldData, newData, "old", "new"));
    // The bound is 250,000 bytes: the inserted block plus room for the edits and the pieces.
    // Missing the matches after the insertion would put megabytes into the file.
    EXPECT_LT(file.size(), inserted.size() + 100000);
    CZvdHeader h;
    ASSERT_EQ(ZvdCheckDiffFile(Path("big.zvd"), h), EZvdCheck::Ok);
    ASSERT_TRUE(ZvdUpgradeFiles(Path("big.zvd"), h, strOld, Path("rebuilt"), host));
    EXPECT_EQ(Read(Path("rebuilt")), newData);
}

// NEW is read as the generator reaches it. A NEW cut short or rewritten once generation has
// begun (at its first piece, the progress's second step) is a file that cannot be read: no
// difference file is left, and none is written that would not rebuild to the CRC in its header.
TEST_F(ZvdFiles, NewChangedWhileGeneratingLeavesNoFile) {
    const Bytes oldData = ZvdTestData::Random(3 << 20, 11);
    const Bytes newData = ZvdTestData::Edited(oldData, 20, 12);
    const std::string strOld = Write("old", oldData);
    struct CChangingHost : CRecordingHost {
        std::function<void()> change;
        int nSteps = 0;
        void SetProgress(int) override {
            // The change is made once, at the second progress step. exchange empties the member as
            // it takes the function out, so an empty member afterwards proves that the change
            // really happened in the middle of the run.
            if (++nSteps == 2)
                std::exchange(change, {})();
        }
    };
    struct Case {
        const char* name;
        Bytes changed;
    } cases[] = {
        {"cut short", Bytes(newData.begin(), newData.end() - (1 << 20))},
        {"rewritten",
         [&] {
             Bytes v = newData;
             // The length stays the same here, so the size cannot give the change away; the
             // contents have to.
             v[v.size() - 100] ^= 0x5A;
             return v;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written again for each case, because the case before has changed this file on disk.
        const std::string strNew = Write("new", newData);
        CChangingHost host;
        // The same file, changed in place.
        host.change = [&] {
            // Resizing and then opening for both input and output keeps the same file and does not
            // empty it, so a job that has it open sees the change. Replacing the file by a new one
            // would leave the job with the old contents.
            fs::resize_file(strNew, c.changed.size());
            std::fstream f(strNew, std::ios::in | std::ios::out | std::ios::binary);
            f.write(reinterpret_cast<const char*>(c.changed.data()),
                    std::streamsize(c.changed.size()));
        };
        // The run ends as if NEW could not be read, with one message that names NEW, and the
        // partly made output is gone.
        EXPECT_FALSE(ZvdGenerateFiles(strOld, strNew, Path("changed"), host));
        EXPECT_FALSE(host.change);
        EXPECT_EQ(host.messages,
                  std::vector<std::string>{ZvdMsg::Format(ZvdMsg::kCannotOpen, strNew)});
        EXPECT_EQ(host.nOpen, 0);
        EXPECT_FALSE(fs::exists(Path("changed.zvd")));
    }
}

TEST_F(ZvdFiles, NoPiecesFileIs88BytesLongerAndRebuildsOverItsBase) {
    const Bytes newData = ZvdTestData::Random(3000, 3);
    // Ten random bytes give the generator nothing to match, so the whole of NEW becomes the
    // literal.
    const Bytes oldData = ZvdTestData::Random(10, 4);
    const std::string strOld = Write("old", oldData);
    CRecordingHost host;
    ASSERT_TRUE(ZvdGenerateFiles(strOld, Write("new", newData), Path("d.ZVD"), host));
    const Bytes file = Read(Path("d.ZVD"));
    // The 88 bytes are the 76-byte header, the literal's length, the number of pieces and the CRC,
    // 4 bytes each for the last three. With 3000 bytes of NEW the literal lies at 80 to 3079, the
    // piece count at 3080 and the CRC at 3084.
    ASSERT_EQ(file.size(), newData.size() + 88);
    EXPECT_EQ(Bytes(file.begin() + 80, file.begin() + 80 + long(newData.size())), newData);
    EXPECT_EQ(ZvdGet32(&file[file.size() - 4]), Crc32Of(file.data(), file.size() - 4));
    CZvdHeader h;
    ASSERT_EQ(ZvdCheckDiffFile(Path("d.ZVD"), h), EZvdCheck::Ok);
    // Base and output are the same path, so the base must be read before the output replaces it.
    ASSERT_TRUE(ZvdUpgradeFiles(Path("d.ZVD"), h, strOld, strOld, host));
    EXPECT_EQ(Read(strOld), newData);
}

// The rebuilt file is written from the base in memory while the same file is being replaced.
TEST_F(ZvdFiles, UpgradeWithPiecesReplacesItsOwnBase) {
    const Bytes oldData = ZvdTestData::Structured(200000, 5);
    const Bytes newData = ZvdTestData::Edited(oldData, 60, 6);
    const std::string strOld = Write("old", oldData);
    CRecordingHost host;
    ASSERT_TRUE(ZvdGenerateFiles(strOld, Write("new", newData), Path("d"), host));
    CZvdHeader h;
    ASSERT_EQ(ZvdCheckDiffFile(Path("d.zvd"), h), EZvdCheck::Ok);
    const Bytes file = Read(Path("d.zvd"));
    // The value at 76 is the literal's length and the literal starts at 80, so the count of pieces
    // is found right behind it. More than 20 pieces make sure that the rebuild really copies from
    // the base it is replacing.
    ASSERT_GT(ZvdGet32(&file[80 + ZvdGet32(&file[76])]), 20u); // M: many runs from the base
    ASSERT_TRUE(ZvdUpgradeFiles(Path("d.zvd"), h, strOld, strOld, host));
    EXPECT_EQ(Read(strOld), newData);
}

TEST_F(ZvdFiles, ValidityCheckOfEveryByte) {
    const Bytes oldData = ZvdTestData::Structured(2000, 5);
    const Bytes good = Compose(oldData, ZvdTestData::Edited(oldData, 5, 6), "o", "n");
    CZvdHeader h;
    for (size_t i = 0; i < good.size(); ++i) {
        Bytes bad = good;
        bad[i] ^= 0x01;
        // Bytes 0 to 3 are the signature, which is looked at before the CRC: a flip there breaks
        // both but reports NotValid. A flip elsewhere, in the lengths or in the stored CRC itself
        // too, reports Corrupt.
        const EZvdCheck expect = i < 4 ? EZvdCheck::NotValid : EZvdCheck::Corrupt;
        ASSERT_EQ(ZvdCheckDiffFile(Write("x.zvd", bad), h), expect) << "byte " << i;
    }
    EXPECT_EQ(ZvdCheckDiffFile(Write("x.zvd", good), h), EZvdCheck::Ok);
    EXPECT_EQ(ZvdCheckDiffFile(Path("missing.zvd"), h), EZvdCheck::CannotOpen);
    EXPECT_EQ(ZvdCheckMessage(EZvdCheck::Corrupt, "/p/x.zvd"), "/p/x.zvd is corrupt");
    EXPECT_EQ(ZvdCheckMessage(EZvdCheck::NotValid, "/p/x.zvd"),
              "/p/x.zvd is not a valid difference file");
}

TEST_F(ZvdFiles, ShortFilesAndTheEightyByteFile) {
    CZvdHeader h;
    const Bytes head = [] {
        auto a = CZvdHeader{1, 2, "o", "n"}.Bytes();
        return Bytes(a.begin(), a.end());
    }();
    Bytes b79 = head;
    // 80 bytes is the least a file can have, a header and a CRC; one less is refused as not valid,
    // before any CRC is compared.
    b79.resize(79);
    EXPECT_EQ(ZvdCheckDiffFile(Write("s.zvd", b79), h), EZvdCheck::NotValid);
    Bytes b80 = head;
    // The header takes 76 bytes, so this adds four zero bytes where the CRC belongs, and they do
    // not match.
    b80.resize(80);
    EXPECT_EQ(ZvdCheckDiffFile(Write("s.zvd", b80), h), EZvdCheck::Corrupt);
    EXPECT_EQ(ZvdCheckDiffFile(Write("s.zvd", WithCrc(head)), h), EZvdCheck::Ok);
    EXPECT_EQ(h.crcOld, 1u);
    // Valid by its checks, but the rebuild hits a short read at once.
    CRecordingHost host;
    const std::string base = Write("base", {});
    // The upgrade compares the base with the header it is given, not with the one in the file. A
    // CRC of 0 fits the empty base, so the job gets past that check and fails where the literal's
    // length should follow.
    h.crcOld = 0;
    EXPECT_FALSE(ZvdUpgradeFiles(Path("s.zvd"), h, base, Path("out"), host));
    EXPECT_EQ(host.messages, std::vector<std::string>{ZvdMsg::kReadError});
    EXPECT_FALSE(fs::exists(Path("out")));
}

TEST_F(ZvdFiles, UpgradeFailuresLeaveOutputUntouched) {
    const Bytes oldData = ZvdTestData::Structured(5000, 7);
    const Bytes newData = ZvdTestData::Edited(oldData, 8, 8);
    const Bytes file = Compose(oldData, newData, "o", "n");
    const std::string base = Write("base", oldData);
    const Bytes previous = {'k', 'e', 'e', 'p'};
    CZvdHeader h;
    const std::string diff = Write("d.zvd", file);
    ASSERT_EQ(ZvdCheckDiffFile(diff, h), EZvdCheck::Ok);

    // Truncated by hand, with the trailing CRC made right again.
    Bytes cut(file.begin(), file.end() - 20);
    // The cut takes off the old CRC and the last 16 bytes of the body. With a new CRC the file
    // passes the check, and the loss shows up only during the rebuild.
    cut = WithCrc(cut);
    const std::string truncated = Write("t.zvd", cut);
    CZvdHeader ht;
    ASSERT_EQ(ZvdCheckDiffFile(truncated, ht), EZvdCheck::Ok);

    Bytes otherBase = oldData;
    otherBase[100] ^= 1;
    struct Case {
        const char* name;
        std::string diff, base;
        std::string message;
    } cases[] = {
        {"wrong base", diff, Write("other", otherBase),
         ZvdMsg::Format(ZvdMsg::kWrongBase, Path("other"))},
        {"missing base", diff, Path("nobase"), ZvdMsg::Format(ZvdMsg::kCannotRead, Path("nobase"))},
        {"truncated", truncated, base, ZvdMsg::kReadError},
        {"difference file gone", Path("gone.zvd"), base,
         ZvdMsg::Format(ZvdMsg::kCannotRead, Path("gone.zvd"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Written anew for each case, so that damage done by one case cannot carry over into the
        // next.
        const std::string out = Write("out", previous);
        CRecordingHost host;
        // The header comes from the good file in each case. The truncated file still begins with
        // the same header, so its run gets past the base check and fails later, with the output
        // still to be left alone.
        EXPECT_FALSE(ZvdUpgradeFiles(c.diff, h, c.base, out, host));
        EXPECT_EQ(host.messages, std::vector<std::string>{c.message});
        EXPECT_EQ(host.nOpen, 0);
        EXPECT_EQ(Read(out), previous);
    }
    CRecordingHost host;
    EXPECT_FALSE(ZvdUpgradeFiles(diff, h, base, Path("no/such/dir/out"), host));
    EXPECT_EQ(host.messages, std::vector<std::string>{
                                 ZvdMsg::Format(ZvdMsg::kCannotWrite, Path("no/such/dir/out"))});
}

TEST_F(ZvdFiles, CancelDuringRebuildSaysUserAbort) {
    const Bytes oldData = ZvdTestData::Structured(20000, 9);
    const Bytes newData = ZvdTestData::Edited(oldData, 30, 10);
    const std::string base = Write("base", oldData);
    const std::string diff = Write("d.zvd", Compose(oldData, newData, "o", "n"));
    CZvdHeader h;
    ASSERT_EQ(ZvdCheckDiffFile(diff, h), EZvdCheck::Ok);
    CRecordingHost host;
    // Cancel counts as pressed from the first servicing call on, so the rebuild stops at its first
    // chance and must leave no output.
    host.nCancelAfter = 1;
    EXPECT_FALSE(ZvdUpgradeFiles(diff, h, base, Path("out"), host));
    EXPECT_EQ(host.messages, std::vector<std::string>{ZvdMsg::kUserAbort});
    EXPECT_FALSE(fs::exists(Path("out")));
}

TEST_F(ZvdFiles, GenerateFailuresLeaveNoFile) {
    const Bytes oldData = ZvdTestData::Structured(100000, 11);
    const Bytes newData = ZvdTestData::Edited(oldData, 50, 12);
    const std::string strOld = Write("old", oldData);
    const std::string strNew = Write("new", newData);
    // A CRC pass services once per 4096 bytes, the generator once per piece; a complete run
    // services nAll times, the last time just before the final CRC pass of the small output.
    const int nOldPass = int(oldData.size() / 4096), nNewPass = int(newData.size() / 4096);
    CRecordingHost full;
    ASSERT_TRUE(ZvdGenerateFiles(strOld, strNew, Path("full"), full));
    const int nAll = full.nServiced;
    // Without servicing calls beyond the two passes, the cancel meant for the generator would hit
    // a different phase.
    ASSERT_GT(nAll, nOldPass + nNewPass + 2);
    // nCancelAfter picks the phase: 1 is in the pass over OLD, 24 + 1 = 25 is the first call of
    // the pass over NEW, and one past both passes is in the generator. The expected messages
    // differ: none in the first two passes, kUserAbort in the generator and kException in the
    // final pass.
    struct Case {
        const char* name;
        std::string old, nw, out;
        int nCancelAfter;
        std::vector<std::string> messages;
    } cases[] = {
        {"cancel in first CRC pass", strOld, strNew, Path("c1"), 1, {}},
        {"cancel in second CRC pass", strOld, strNew, Path("c2"), nOldPass + 1, {}},
        {"cancel in generator",
         strOld,
         strNew,
         Path("c3"),
         nOldPass + nNewPass + 1,
         {ZvdMsg::kUserAbort}},
        {"cancel in final CRC pass", strOld, strNew, Path("c4"), nAll, {ZvdMsg::kException}},
        {"missing old",
         Path("none"),
         strNew,
         Path("c5"),
         -1,
         {ZvdMsg::Format(ZvdMsg::kCannotRead, Path("none"))}},
        // OLD cannot be loaded (a folder opens, but has no size to read); the pass over NEW
        // still speaks first.
        {"old a folder, new missing",
         Path(""),
         Path("none"),
         Path("c7"),
         -1,
         {ZvdMsg::Format(ZvdMsg::kCannotRead, Path("none"))}},
        {"output not creatable",
         strOld,
         strNew,
         Path("no/dir/c6"),
         -1,
         {ZvdMsg::Format(ZvdMsg::kCannotOpen, Path("no/dir/c6.zvd"))}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CRecordingHost host;
        host.nCancelAfter = c.nCancelAfter;
        EXPECT_FALSE(ZvdGenerateFiles(c.old, c.nw, c.out, host));
        EXPECT_EQ(host.messages, c.messages);
        EXPECT_EQ(host.nOpen, 0);
        // Each case has its own output name, so a file left by one cannot be taken for another's.
        // The names have no extension, so the file to look for is the one with ".zvd" added.
        EXPECT_FALSE(fs::exists(c.out + ".zvd"));
    }
}
