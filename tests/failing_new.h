#pragma once

#include <atomic>

// Armed, the next allocation through operator new fails, as it does when memory runs out.
extern std::atomic<bool> failNextAllocation;
