// The messages of the single-instance channel: the topic, then the command-line text, each
// ending with a NUL.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

constexpr const char* kInstanceService = "ZANDREL_SERVER";
constexpr const char* kInstanceTopic = "ZANDREL_TOPIC";
// Longer messages are not command lines: the connection is dropped.
constexpr std::size_t kMaxInstanceMessage = 64 * 1024;

std::string InstanceRequest(std::string_view commandLine);

// Reads the bytes received so far.
class CInstanceReader {
public:
    enum EState { NeedMore, Accepted, Complete, Refused };

    // Takes more bytes. Accepted once the topic is known good, Complete when the text is in,
    // Refused for another topic, a message without its NUL within the limit, or bytes after
    // the text.
    EState Feed(std::string_view bytes);
    EState State() const { return m_eState; }
    const std::string& Text() const { return m_strText; }

private:
    EState m_eState = NeedMore;
    bool m_bTopicDone = false;
    std::string m_strPending;
    std::string m_strText;
};
