#pragma once

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

// A small file system of its own for a test: a tmpfs mounted on a fresh
// folder, which the test may fill to the last byte or make read-only. A
// read-only folder stops root too (permissions do not), and a full device
// needs no disk of its own. Mounting needs the right to mount (root, as CI
// runs); a test without it skips and says so.
class ScratchMount {
public:
    explicit ScratchMount(size_t bytes = 64 * 1024) {
        char dir[] = "/tmp/wxlm-scratch-XXXXXX";
        if (mkdtemp(dir) == nullptr) {
            m_reason = std::string("mkdtemp: ") + std::strerror(errno);
            return;
        }
        m_dir = dir;
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0777";
        if (mount(kSource, m_dir.c_str(), kType, MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            m_reason = "cannot mount a small file system on " + m_dir + " (" +
                       std::strerror(errno) + "); this test needs the right to mount, as root has";
            rmdir(m_dir.c_str());
            m_dir.clear();
            return;
        }
        m_mounted = true;
    }
    ~ScratchMount() {
        if (m_mounted) {
            umount2(m_dir.c_str(), MNT_DETACH);
        }
        if (!m_dir.empty()) {
            rmdir(m_dir.c_str());
        }
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    bool IsMounted() const { return m_mounted; }
    // Why it is not, for the skip message.
    const std::string& Reason() const { return m_reason; }
    const std::string& Dir() const { return m_dir; }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    // Takes every byte left with a file named "filler"; true once a write
    // has failed for want of space.
    bool Fill() {
        const int fd = open(Path("filler").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd < 0) {
            return false;
        }
        std::vector<char> block(4096, 'f');
        size_t size = block.size();
        bool full = false;
        while (size > 0) {
            if (write(fd, block.data(), size) < 0) {
                full = errno == ENOSPC;
                if (!full) {
                    break;
                }
                size /= 2;  // down to the last byte the device holds
            }
        }
        close(fd);
        return full;
    }

    // No more writes, for root as for anyone.
    bool MakeReadOnly() {
        return mount(kSource, m_dir.c_str(), kType, MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    static constexpr const char* kSource = "wxlm-scratch";
    static constexpr const char* kType = "tmpfs";

    std::string m_dir;
    std::string m_reason;
    bool m_mounted = false;
};
