/*
 * Builds and reads the channel's message, a topic and a text that each end with a NUL. Feed can be
 * called with pieces of any size: it gathers them, checks the topic, then waits for the text.
 * Refused is final.
 */
#include "shell/InstanceProtocol.h"

std::string InstanceRequest(std::string_view commandLine) {
    std::string msg(kInstanceTopic);
    msg += '\0';
    msg += commandLine;
    msg += '\0';
    return msg;
}

CInstanceReader::EState CInstanceReader::Feed(std::string_view bytes) {
    if (m_eState == Refused)
        return m_eState;
    if (m_eState == Complete) {
        if (!bytes.empty())
            m_eState = Refused;
        return m_eState;
    }
    m_strPending.append(bytes);
    if (!m_bTopicDone) {
        const std::size_t nul = m_strPending.find('\0');
        if (nul == std::string::npos) {
            // The topic has 13 bytes, so a 14th byte without a NUL already rules it out.
            if (m_strPending.size() > std::string_view(kInstanceTopic).size())
                m_eState = Refused;
            return m_eState;
        }
        // The topic compares with case.
        if (std::string_view(m_strPending).substr(0, nul) != kInstanceTopic)
            return m_eState = Refused;
        m_bTopicDone = true;
        // Text bytes that came along with the topic stay and are examined right below.
        m_strPending.erase(0, nul + 1);
        m_eState = Accepted;
    }
    const std::size_t nul = m_strPending.find('\0');
    if (nul == std::string::npos) {
        if (m_strPending.size() > kMaxInstanceMessage)
            m_eState = Refused;
        return m_eState;
    }
    // The NUL must be the last byte, as a connection carries one message.
    if (nul + 1 != m_strPending.size())
        return m_eState = Refused;
    m_strText = m_strPending.substr(0, nul);
    m_strPending.clear();
    return m_eState = Complete;
}
