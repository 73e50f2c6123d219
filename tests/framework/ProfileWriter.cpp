// Test helper: writes values into a profile store from its own process.
//   ProfileWriter <dir> <prefix> <count>   writes <prefix>i = i for i below count
//   ProfileWriter <dir> <prefix> loop      rewrites "<prefix>Counter" and a long text until killed
#include "framework/ProfileStore.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s dir prefix count|loop\n", argv[0]);
        return 2;
    }
    CProfileStore store(argv[1]);
    const std::string strPrefix = argv[2];
    if (std::string(argv[3]) == "loop") {
        std::string strPadding(20000, 'p');
        for (std::int32_t n = 1;; ++n) {
            strPadding[static_cast<size_t>(n) % strPadding.size()] =
                static_cast<char>('a' + n % 26);
            if (!store.Modify([&](CProfileKey& root) {
                    CProfileKey& key = root.Create("Loop");
                    key.m_values[strPrefix + "Counter"] = n;
                    key.m_values[strPrefix + "Padding"] = strPadding;
                    return true;
                }))
                return 1;
        }
    }
    int nCount = std::atoi(argv[3]);
    for (int i = 0; i < nCount; ++i)
        if (!store.WriteInt("Shared", strPrefix + std::to_string(i), i))
            return 1;
    return 0;
}
