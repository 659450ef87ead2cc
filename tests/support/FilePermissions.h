#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// While it lives, file permissions bind the calling thread (and the threads
// it starts) even when the tests run as root, who otherwise reads and
// writes any file: the thread gives up the capabilities that override
// permissions, and takes them back at the end. For any other user
// permissions bind anyway and nothing changes.
struct FilePermissionsBind
{
    FilePermissionsBind()
    {
        if (syscall(SYS_capget, &header, old) != 0)
            return;
        __user_cap_data_struct now[2] = {old[0], old[1]};
        now[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        dropped = syscall(SYS_capset, &header, now) == 0;
    }
    ~FilePermissionsBind()
    {
        if (dropped)
            syscall(SYS_capset, &header, old);
    }
    FilePermissionsBind(const FilePermissionsBind &) = delete;
    FilePermissionsBind &operator=(const FilePermissionsBind &) = delete;

    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct old[2]{};
    bool dropped = false;
};
