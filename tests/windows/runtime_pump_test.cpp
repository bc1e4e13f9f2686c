// DelayWithEvents, ProcessEvents and the lock copies of the program share: what they dispatch, how long
// they wait, and the quit message.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "runtime/runtime.h"

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr UINT kPing = WM_APP + 1;

// A message-only window that counts what reaches it and notes when the last ping came.
class Receiver {
 public:
  Receiver() {
    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.lpfnWndProc = &Proc;
    cls.hInstance = GetModuleHandleW(nullptr);
    cls.lpszClassName = L"QuendrixPumpTestReceiver";
    RegisterClassExW(&cls);  // a second registration fails harmlessly
    window_ =
        CreateWindowExW(0, cls.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, cls.hInstance, this);
  }
  ~Receiver() { DestroyWindow(window_); }

  HWND window() const { return window_; }
  int pings = 0;
  int ticks = 0;
  Clock::time_point last_ping;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_NCCREATE) {
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams));
    }
    auto* self = reinterpret_cast<Receiver*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == kPing) {
      ++self->pings;
      self->last_ping = Clock::now();
      return 0;
    }
    if (self && message == WM_TIMER) {
      ++self->ticks;
      return 0;
    }
    return DefWindowProcW(window, message, w, l);
  }

  HWND window_ = nullptr;
};

double ThreadCpuMs() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  const auto ms = [](FILETIME t) {
    return ((std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime) / 1e4;
  };
  return ms(kernel) + ms(user);
}

void DrainQueue() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST(DelayWithEventsTest, DispatchesWhileItWaitsWithoutBurningTheCore) {
  Receiver receiver;
  ASSERT_NE(receiver.window(), nullptr);
  SetTimer(receiver.window(), 1, 10, nullptr);
  const double cpu_before = ThreadCpuMs();
  const auto start = Clock::now();
  rt::DelayWithEvents(300);
  const auto elapsed = std::chrono::duration_cast<milliseconds>(Clock::now() - start).count();
  const double cpu = ThreadCpuMs() - cpu_before;
  KillTimer(receiver.window(), 1);

  EXPECT_GE(elapsed, 300);
  EXPECT_LT(elapsed, 450);
  EXPECT_GE(receiver.ticks, 8) << "the timer kept firing during the wait";
  EXPECT_LT(cpu, 100.0) << "a wait of 300 ms took " << cpu << " ms of CPU";
  DrainQueue();
}

TEST(DelayWithEventsTest, DispatchesAMessageAsSoonAsItComes) {
  Receiver receiver;
  const auto start = Clock::now();
  Clock::time_point posted;
  std::thread poster([&] {
    std::this_thread::sleep_for(milliseconds(100));
    posted = Clock::now();
    PostMessageW(receiver.window(), kPing, 0, 0);
  });
  rt::DelayWithEvents(400);
  poster.join();
  EXPECT_GE(Clock::now() - start, milliseconds(400));
  ASSERT_EQ(receiver.pings, 1);
  EXPECT_LT(receiver.last_ping - posted, milliseconds(50)) << "the message waited for the deadline";
}

TEST(DelayWithEventsTest, ReturnsAtOnceForNoTime) {
  Receiver receiver;
  for (const int ms : {0, -5}) {
    PostMessageW(receiver.window(), kPing, 0, 0);
    const auto start = Clock::now();
    rt::DelayWithEvents(ms);
    EXPECT_LT(Clock::now() - start, milliseconds(20));
  }
  EXPECT_EQ(receiver.pings, 0) << "nothing is dispatched";
  DrainQueue();
}

TEST(DelayWithEventsTest, AQuitMessageEndsTheWaitAndStaysQueued) {
  Receiver receiver;
  PostMessageW(receiver.window(), kPing, 0, 0);
  PostQuitMessage(3);
  const auto start = Clock::now();
  rt::DelayWithEvents(3000);
  EXPECT_LT(Clock::now() - start, milliseconds(500));
  EXPECT_EQ(receiver.pings, 1) << "what came before the quit is dispatched";
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
}

// A negative pause counts as none; taken as an unsigned count of milliseconds it would last for weeks.
TEST(SleepMsTest, ANegativePauseReturnsAtOnce) {
  for (const std::int32_t ms : {-1, -10, -1000}) {
    SCOPED_TRACE(ms);
    std::atomic<bool> done{false};
    std::thread sleeper([&] {
      rt::SleepMs(ms);
      done = true;
    });
    const auto deadline = Clock::now() + milliseconds(2000);
    while (!done && Clock::now() < deadline) std::this_thread::sleep_for(milliseconds(5));
    EXPECT_TRUE(done) << "still asleep after 2 s";
    if (done) {
      sleeper.join();
    } else {
      sleeper.detach();  // the process ends with the test run; nothing else waits for it
    }
  }
}

TEST(ProcessEventsTest, DispatchesWhatWaitsAndLeavesTheQuitForTheMainLoop) {
  Receiver receiver;
  for (int i = 0; i < 3; ++i) PostMessageW(receiver.window(), kPing, 0, 0);
  rt::ProcessEvents();
  EXPECT_EQ(receiver.pings, 3);
  PostQuitMessage(4);
  rt::ProcessEvents();
  rt::ProcessEvents();
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 4u);
}

// The lock that copies of the program share, held by other threads here: each thread takes it as a
// copy of its own would, and the mutex does not tell threads of one process from other processes.
std::string LockName() { return "QuendrixPumpTest." + std::to_string(GetCurrentProcessId()); }

// A thread that takes the lock and keeps it until told to let go.
class Holder {
 public:
  Holder() {
    thread_ = std::thread([this] {
      rt::UserLock lock(LockName());
      took_ = lock.held();
      SetEvent(taken_);
      WaitForSingleObject(go_, INFINITE);
      letting_go_ = true;
    });
    WaitForSingleObject(taken_, INFINITE);
  }
  ~Holder() {
    LetGo();
    thread_.join();
    CloseHandle(taken_);
    CloseHandle(go_);
  }
  void LetGo() { SetEvent(go_); }
  bool took() const { return took_; }
  bool letting_go() const { return letting_go_; }

 private:
  HANDLE taken_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  HANDLE go_ = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  std::atomic<bool> took_ = false, letting_go_ = false;
  std::thread thread_;
};

TEST(UserLockTest, AFreeLockIsTakenBeforeAnyMessageIsDispatched) {
  Receiver receiver;
  PostMessageW(receiver.window(), kPing, 0, 0);
  {
    const rt::UserLock lock(LockName());
    EXPECT_TRUE(lock.held());
    EXPECT_EQ(receiver.pings, 0) << "a handler could have run before the lock was taken";
  }
  rt::ProcessEvents();
  EXPECT_EQ(receiver.pings, 1);
}

TEST(UserLockTest, WaitsForItsHolderAndDispatchesMeanwhile) {
  Receiver receiver;
  Holder holder;
  ASSERT_TRUE(holder.took());
  SetTimer(receiver.window(), 1, 10, nullptr);
  std::thread letter([&] {
    std::this_thread::sleep_for(milliseconds(300));
    holder.LetGo();
  });
  {
    const rt::UserLock lock(LockName());
    EXPECT_TRUE(lock.held());
    EXPECT_TRUE(holder.letting_go()) << "taken while the other still held it";
    EXPECT_GT(receiver.ticks, 0) << "the timer fired during the wait";
  }
  letter.join();
  KillTimer(receiver.window(), 1);
  DrainQueue();
}

TEST(UserLockTest, ALockWhoseHolderEndedIsTaken) {
  std::optional<rt::UserLock> left_behind;
  std::thread([&] { left_behind.emplace(LockName()); }).join();  // the thread ends holding it
  ASSERT_TRUE(left_behind->held());
  {
    const rt::UserLock lock(LockName());
    EXPECT_TRUE(lock.held());
  }
  left_behind.reset();  // its release fails harmlessly: that thread is gone
}

void CALLBACK PostQuitFive(HWND, UINT, UINT_PTR id, DWORD) {
  KillTimer(nullptr, id);
  PostQuitMessage(5);
}

TEST(UserLockTest, AQuitMessageEndsTheWaitWithoutTheLockAndStaysQueued) {
  Holder holder;
  ASSERT_TRUE(holder.took());
  const UINT_PTR quit = SetTimer(nullptr, 0, 100, PostQuitFive);
  ASSERT_NE(quit, 0u);
  // A wait that ignored the quit would go on until the holder lets go, here after 3 s.
  const HANDLE over = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  std::thread letter([&] {
    WaitForSingleObject(over, 3000);
    holder.LetGo();
  });
  {
    const rt::UserLock lock(LockName());
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(holder.letting_go());
  }
  SetEvent(over);
  letter.join();
  CloseHandle(over);
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
}

}  // namespace
