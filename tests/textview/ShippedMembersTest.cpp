// The member files shipped in the program folder: each reads without a fault, and lists the
// members of its sections in a line of its language.
#include "textview/CompleteList.h"
#include "textview/MemberFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A file that cannot be opened gives an empty string, which ExpectMembers turns into a failure
// naming the file.
std::string Shipped(const std::string& name) {
    std::ifstream in(std::string(ZANDREL_MEMBERS_DIR) + "/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct Case {
    // The whole context a case gives: a variable's type has to show in this same line, as no other
    // line is passed on.
    const char* line;   // the caret's line up to the caret
    const char* member; // one member it must list, or null
    const char* absent; // one it must not (a member of another section), or null
};

// Reads the file once with an empty line to find faults in the file itself, then once per case
// with the case's line. The ASSERT leaves only this function, and it needs the void return type.
void ExpectMembers(const char* file, std::initializer_list<Case> cases) {
    const std::string text = Shipped(file);
    ASSERT_FALSE(text.empty()) << file;
    CCompleteList none;
    std::string reported;
    // Keeps the last reported text only, but no read clears it, so the check at the end covers the
    // first read and every case.
    const CRegReporter fnReport = [&](const std::string& t, const std::string&) { reported = t; };
    const CMemberFileError clean = ReadMemberFile(text, "", true, none, fnReport);
    EXPECT_FALSE(clean.Failed()) << file << " line " << clean.m_nLine + 1 << ": "
                                 << clean.m_strMessage << reported;
    // An empty line fits no section, so nothing may be listed.
    EXPECT_EQ(none.Count(), 0);
    for (const Case& c : cases) {
        // A fresh list per case, so that members found for an earlier line cannot satisfy or spoil
        // this one.
        CCompleteList list(true);
        const CMemberFileError error = ReadMemberFile(text, c.line, true, list, fnReport);
        EXPECT_FALSE(error.Failed()) << c.line;
        if (c.member) {
            const int i = list.Find(c.member);
            EXPECT_GE(i, 0) << file << ": " << c.line << " should list " << c.member;
            // A failed EXPECT does not stop the test, so a negative index has to be kept away from
            // Description.
            if (i >= 0)
                EXPECT_FALSE(list.Description(i).empty()) << c.member;
        }
        if (c.absent)
            EXPECT_LT(list.Find(c.absent), 0) << c.line << " lists " << c.absent;
    }
    EXPECT_TRUE(reported.empty()) << reported;
}

// The absent names keep the sections apart: a string lists substr but not the vector's
// emplace_back, and a vector the other way round with c_str. A member begun after the dot, as in
// "v.pu", must still find its section.
TEST(ShippedMembersTest, Cpp) {
    ExpectMembers("C++.mbr", {
                                 {"    std::string name = \"x\"; name.", "substr", "emplace_back"},
                                 {"for (const std::string& s : names) s.", "c_str", nullptr},
                                 {"auto t = std::string(\"x\").", "find_first_of", nullptr},
                                 {"auto u = \"abc\"s.", "starts_with", nullptr},
                                 {"std::vector<int> v{1, 2}; v.", "emplace_back", "c_str"},
                                 {"std::vector<int> v(10); v.pu", "push_back", nullptr},
                                 {"std::map<int, int> m; m.", "try_emplace", nullptr},
                                 {"    std::", "make_unique", "emplace_back"},
                                 {"    std::so", "sort", nullptr},
                             });
}

// C has no file of its own here and is read from the C++ one. Functions are found by the start of
// their name: "strl" lists strlen but not memcpy, "mem" lists memmove but not strlen. After a dot
// the same letters mean a member, so "p.str" must not offer strlen.
TEST(ShippedMembersTest, C) {
    ExpectMembers("C++.mbr", {
                                 {"struct tm *t = localtime(&now); t->", "tm_year", nullptr},
                                 {"int y = localtime(&now)->", "tm_mday", nullptr},
                                 {"struct tm when; when.", "tm_hour", nullptr},
                                 {"    n = strl", "strlen", "memcpy"},
                                 {"    mem", "memmove", "strlen"},
                                 {"  if (isd", "isxdigit", nullptr},
                                 {"  FILE* f = fop", "fopen", nullptr},
                                 {"  ok = p.str", nullptr, "strlen"},
                             });
}

// A longer name must not fall back to a shorter one: "os.path." lists splitext and not getcwd,
// "os." the reverse. A call counts by its result, so re.compile(...) offers finditer, while "re."
// alone offers compile.
TEST(ShippedMembersTest, Python) {
    ExpectMembers("Python.mbr", {
                                    {"full = os.path.", "splitext", "getcwd"},
                                    {"here = os.", "getcwd", "splitext"},
                                    {"    words = ', '.", "join", nullptr},
                                    {"n = str(x).", "zfill", nullptr},
                                    {"rx = re.", "compile", nullptr},
                                    {"m = re.compile(r'a+').", "finditer", "compile"},
                                    {"xs = list(s).", "append", "zfill"},
                                    {"d = dict(a=1).", "setdefault", nullptr},
                                    {"d = {}.", "items", nullptr},
                                });
}

// The class itself, its prototype and a value made from it differ: "Array." lists isArray but not
// reduce, which belongs to "Array.prototype.". Math has no log2x, so that row checks that an
// unknown name is not found, rather than one from another section.
TEST(ShippedMembersTest, JavaScript) {
    ExpectMembers("JavaScript.mbr", {
                                        {"  console.", "log", "floor"},
                                        {"const el = document.", "getElementById", nullptr},
                                        {"const y = [3, 1, 2].", "map", "charAt"},
                                        {"Array.prototype.", "reduce", nullptr},
                                        {"Array.from(s).", "filter", nullptr},
                                        {"if (Array.", "isArray", "reduce"},
                                        {"const r = Math.", "floor", "log2x"},
                                        {"const s = 'abc'.", "padStart", nullptr},
                                        {"JSON.", "stringify", nullptr},
                                    });
}

// Static and instance members stay apart: a String variable lists substring but not valueOf, and
// "String." the reverse. In the same way "System.out." must not offer what belongs to "System.",
// nor the other way round.
TEST(ShippedMembersTest, Java) {
    ExpectMembers("Java.mbr", {
                                  {"        String s = \"a\"; s.", "substring", "valueOf"},
                                  {"int n = \"abc\".", "length", nullptr},
                                  {"String t = String.", "valueOf", "substring"},
                                  {"List<String> xs = new ArrayList<>(); xs.", "add", nullptr},
                                  {"var l = List.", "of", "add"},
                                  {"        System.out.", "println", "currentTimeMillis"},
                                  {"long t0 = System.", "nanoTime", "println"},
                                  {"double r = Math.", "sqrt", nullptr},
                              });
}

} // namespace
