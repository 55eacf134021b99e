#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

// The one thread that owns the camera line. Jobs run on it one at a time,
// in the order they were posted, so the line carries one exchange at a time
// whoever asked for it.
class CLineWorker {
public:
    CLineWorker();
    // Lets the job under way finish, runs none of those still waiting, and
    // joins the thread.
    ~CLineWorker();
    CLineWorker(const CLineWorker&) = delete;
    CLineWorker& operator=(const CLineWorker&) = delete;

    // Queues job for the line's thread and returns at once.
    void Post(std::function<void()> job);

    // True on the line's own thread.
    bool OnLineThread() const { return std::this_thread::get_id() == m_thread.get_id(); }

private:
    void Serve();

    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::vector<std::function<void()>> m_jobs;
    bool m_ending = false;
    std::thread m_thread;
};
