// One-pass message queue.
#include "core/MessageQueue.h"

#include <algorithm>

// The current pass's stamp goes with each message, so Tick can tell a message posted since the
// last Tick from an older one.
void CMessageQueue::Post(int id, int param1, int param2) { m_Messages.push_back({id, param1, param2, m_nStamp}); }

bool CMessageQueue::Take(int id, int* param1, int* param2)
{
    // Only the front message is examined: a matching message behind another waits until the ones
    // before it are taken, dropped or aged out.
    if (m_Messages.empty() || m_Messages.front().id != id)
        return false;
    if (param1)
        *param1 = m_Messages.front().param1;
    if (param2)
        *param2 = m_Messages.front().param2;
    m_Messages.pop_front();
    return true;
}

void CMessageQueue::Tick()
{
    // Example: a message posted at stamp 3 survives the Tick that moves to 4 and is dropped by the
    // next one; at most one message goes per Tick.
    if (!m_Messages.empty() && m_Messages.front().stamp != m_nStamp)
        m_Messages.pop_front();
    ++m_nStamp;
}

void CMessageQueue::Drop(int id)
{
    m_Messages.erase(std::remove_if(m_Messages.begin(), m_Messages.end(), [id](const Message& m) { return m.id == id; }),
                     m_Messages.end());
}
