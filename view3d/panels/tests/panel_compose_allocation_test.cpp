// Composing and drawing the root panel once its buffers have grown asks
// the heap for nothing: every frame and every mouse move compose it.
#include "view3d/panels/debug_panels3d.h"

#include "drawing_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> Counting{false};
std::atomic<int64_t> Allocations{0};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer its allocator reports every allocation.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*Malloc)(const volatile void*, std::size_t),
                                                         void (*Free)(const volatile void*));

namespace {
void CountAllocation(const volatile void*, std::size_t)
{
    if (Counting)
        ++Allocations;
}
void IgnoreFree(const volatile void*) { }
const bool HooksInstalled = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree) != 0;
}  // namespace
#else
void* operator new(std::size_t Size)
{
    if (Counting)
        ++Allocations;
    if (void* p = std::malloc(Size ? Size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t Size) { return operator new(Size); }
void operator delete(void* P) noexcept { std::free(P); }
void operator delete[](void* P) noexcept { std::free(P); }
void operator delete(void* P, std::size_t) noexcept { std::free(P); }
void operator delete[](void* P, std::size_t) noexcept { std::free(P); }
#endif

namespace vialtro::panels3d {
namespace {

class PanelComposeAllocation : public polyra::testing::TDrawingTest { };

TEST_F(PanelComposeAllocation, TheSecondFrameOfTheRootPanelAllocatesNothing)
{
    Open(1024, 768);
    TInputManager input;
    TDebugPanelManager3d manager(nullptr);
    manager.RegisterWithInputManager(&input);
    CreateDebugPanels3d(manager);
    manager.Visible = true;
    // The first frame grows the buffers (and shows that the count works).
    Counting = true;
    manager.Render(true);
    manager.DoPicking(70, 100);
    Counting = false;
    EXPECT_GT(Allocations.load(), 0);
    Allocations = 0;
    Counting = true;
    manager.Render(true);
    manager.DoPicking(70, 100);
    Counting = false;
    EXPECT_EQ(Allocations.load(), 0);
}

}  // namespace
}  // namespace vialtro::panels3d
