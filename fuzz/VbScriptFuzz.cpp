// A script run by the engine with a WScript object: it may fail to compile or stop with an
// error, but it must not crash, and a script that runs on is stopped by the interrupt flag.
#include "FuzzInput.h"
#include "vbscript/DispatchTable.h"
#include "vbscript/ScriptHost.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Raises the interrupt flag when one run takes longer than a second.
class CWatchdog {
public:
    CWatchdog() : m_thread([this] { Watch(); }) {}
    ~CWatchdog() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bQuit = true;
        }
        m_cv.notify_all();
        m_thread.join();
    }
    void Begin() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_flag = false;
        ++m_nRun;
        m_bRunning = true;
        m_cv.notify_all();
    }
    void End() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_bRunning = false;
    }
    const std::atomic<bool>* Flag() const { return &m_flag; }

private:
    void Watch() {
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!m_bQuit) {
            m_cv.wait(lock, [this] { return m_bQuit || m_bRunning; });
            const uint64_t nRun = m_nRun;
            if (!m_cv.wait_for(lock, std::chrono::seconds(1),
                               [&] { return m_bQuit || !m_bRunning || m_nRun != nRun; }))
                m_flag = true;
            m_cv.wait(lock, [&] { return m_bQuit || !m_bRunning || m_nRun != nRun; });
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::atomic<bool> m_flag{false};
    bool m_bRunning = false;
    bool m_bQuit = false;
    uint64_t m_nRun = 0;
    std::thread m_thread;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CWatchdog watchdog;
    const std::string script(reinterpret_cast<const char*>(data), size);
    CScriptHost host;
    host.SetLanguage("VBScript");
    auto wscript = std::make_shared<CDispatchTable>();
    size_t nEchoed = 0;
    wscript->AddMethod("Echo", [&](const std::vector<CVariant>& vArgs) {
        nEchoed += vArgs.size();
        return CVariant();
    });
    host.AddObject("WScript", wscript, false);
    host.Runtime().m_fnClock = [] { return 45000.5; };
    host.SetInterruptFlag(watchdog.Flag());
    watchdog.Begin();
    host.AddCode(script);
    host.EndScript(); // Class_Terminate of the globals' objects, under the watchdog too
    watchdog.End();
    return 0;
}
