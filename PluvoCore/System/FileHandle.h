#pragma once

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

private:
    int m_fd = -1;
};
