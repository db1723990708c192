#pragma once
// The numbers of the running Windows, as ntdll's RtlGetNtVersionNumbers reports them:
// undocumented but present since XP, and unlike GetVersionEx bent by neither the
// manifest nor a compatibility mode. All 0 where it is missing.

struct WindowsVersionNumbers {
    unsigned major = 0;
    unsigned minor = 0;
    unsigned build = 0;  // without the flags of the top bits
};

WindowsVersionNumbers windowsVersionNumbers();
