/*
 * Owns the camera link and the worker that runs posted jobs against it; the destructor ends the
 * worker before the link is released.
 */
#include "session/camera_line.h"

#include <cassert>
#include <utility>

#include "comm/protocol.h"
#include "session/line_worker.h"

CCameraLine::CCameraLine(std::unique_ptr<CProtocol> link)
    : m_link(std::move(link)), m_worker(std::make_unique<CLineWorker>()) {
    assert(m_link != nullptr);
}

CCameraLine::~CCameraLine() {
    m_worker.reset();
}

void CCameraLine::Post(std::function<void(CProtocol&)> job) {
    m_worker->Post([link = m_link.get(), job = std::move(job)] { job(*link); });
}
