#pragma once

class QByteArray;

/// Owns one open file descriptor and closes it when it goes.
class FileHandle final
{
public:
    FileHandle() = default;
    explicit FileHandle(int fd);
    ~FileHandle();
    FileHandle(FileHandle &&other) noexcept;
    FileHandle &operator=(FileHandle &&other) noexcept;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    int fd() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }

    /// Writes all the bytes, going on after short writes and interruptions; false on any error.
    bool writeAll(const QByteArray &bytes) const;

private:
    int m_fd = -1;
};
