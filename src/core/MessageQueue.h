// CMessageQueue: short-lived messages between parts of the game; an untaken message is dropped
// after one more pass of the main loop.
#pragma once

#include "core/type.h"

#include <cstdint>
#include <deque>

class CMessageQueue : public Singleton<CMessageQueue> {
public:
    CMessageQueue() : Singleton<CMessageQueue>(this) {}

    void Post(int id, int param1, int param2);
    // Takes the front message when it has this id; either destination may be null.
    bool Take(int id, int* param1, int* param2);
    // Removes every queued message with this id, wherever it stands.
    void Drop(int id);
    // Once per main-loop pass: drops the front message when it is from an earlier pass.
    void Tick();
    size_t Size() const { return m_Messages.size(); }

private:
    struct Message {
        int32_t id;
        int32_t param1;
        int32_t param2;
        uint32_t stamp;
    };
    std::deque<Message> m_Messages;
    uint32_t m_nStamp = 0;
};
