#pragma once

// The numbers GDB commands carry. One counter serves the whole process, so the tokens of two
// windows' sessions never collide in a trace; tests give each queue a counter of their own.
class TokenCounter
{
public:
    // The first token is 1; the numbering never restarts.
    int next() { return ++m_last; }
    int last() const { return m_last; }

    static TokenCounter& process();

private:
    int m_last = 0;
};
