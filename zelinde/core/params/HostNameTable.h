#pragma once

// The fixed table of host-visible parameters: parameter id and host name, in host order.
class HostNameTable
{
public:
    struct Entry
    {
        const char* id;
        const char* host_name;
    };

    static const Entry* begin() noexcept;
    static int size() noexcept;
};
