#pragma once

#include <functional>
#include <memory>

class CLineWorker;
class CProtocol;

// The camera's link together with the one thread that may use it. The
// link is reachable only from the jobs that run there, one at a time in the
// order they were posted; no other thread ever holds it.
class CCameraLine {
public:
    // link must not be null.
    explicit CCameraLine(std::unique_ptr<CProtocol> link);
    // Lets the job under way finish, runs none of those still waiting, ends
    // the thread, and only then lets go of the link.
    ~CCameraLine();
    CCameraLine(const CCameraLine&) = delete;
    CCameraLine& operator=(const CCameraLine&) = delete;

    // Queues job for the line's thread and returns at once.
    void Post(std::function<void(CProtocol&)> job);

private:
    // Before the worker: it goes after the worker's thread has ended.
    std::unique_ptr<CProtocol> m_link;
    std::unique_ptr<CLineWorker> m_worker;
};
