/*
 * Runs posted jobs one at a time on its own thread: Post queues each job under the mutex and wakes
 * Serve, which takes jobs from the front and runs each with the lock released.
 */
#include "session/line_worker.h"

#include <utility>

CLineWorker::CLineWorker() : m_thread([this] { Serve(); }) {}

CLineWorker::~CLineWorker() {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_ending = true;
        m_jobs.clear();
    }
    m_ready.notify_one();
    m_thread.join();
}

void CLineWorker::Post(std::function<void()> job) {
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_ready.notify_one();
}

void CLineWorker::Serve() {
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_ready.wait(lock, [this] { return m_ending || !m_jobs.empty(); });
        if (m_ending) {
            return;
        }
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.erase(m_jobs.begin());
        // The lock is released while the job runs, so Post can queue more work without waiting,
        // even when the job itself posts.
        lock.unlock();
        job();
        lock.lock();
    }
}
