#pragma once

#include <string>

enum class EZvdIcon { Warning, Information };

// What the file operations of the difference tool need of the program around them: message
// boxes, the progress window with its cancel flag, and servicing pending window messages.
class CZvdHost {
public:
    virtual ~CZvdHost() = default;
    virtual void Message(const std::string& strText, EZvdIcon icon = EZvdIcon::Warning) = 0;
    // Clears the cancel flag and shows the progress window with its timer.
    virtual void BeginProgress(int nTimerMs) = 0;
    virtual void EndProgress() = 0;
    virtual void SetProgress(int nPercent) = 0;
    virtual void ServiceMessages() = 0;
    virtual bool CancelPressed() const = 0;

    // Per piece or record: false when cancelled, else publishes the progress and services.
    bool Step(int nPercent) {
        if (CancelPressed())
            return false;
        SetProgress(nPercent);
        ServiceMessages();
        return true;
    }
};

// A host without windows: messages are kept, nothing is ever cancelled.
class CZvdQuietHost : public CZvdHost {
public:
    void Message(const std::string& strText, EZvdIcon) override { m_strLast = strText; }
    void BeginProgress(int) override {}
    void EndProgress() override {}
    void SetProgress(int) override {}
    void ServiceMessages() override {}
    bool CancelPressed() const override { return false; }
    const std::string& LastMessage() const { return m_strLast; }

private:
    std::string m_strLast;
};
