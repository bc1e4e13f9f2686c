// A small program that the runtime's process tests start: each mode ends the program one way.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/runtime.h"

namespace {

// A sine tone as RIFF WAVE data: 8-bit mono PCM at 22,050 Hz.
std::vector<std::uint8_t> Tone(double seconds) {
  // The count is truncated. 30 seconds give 661,500 one-byte samples.
  const std::uint32_t rate = 22050, samples = static_cast<std::uint32_t>(rate * seconds);
  std::vector<std::uint8_t> wav(44 + samples);
  const auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&wav[at], &v, 4); };
  const auto put16 = [&](std::size_t at, std::uint16_t v) { std::memcpy(&wav[at], &v, 2); };
  std::memcpy(&wav[0], "RIFF", 4);
  // The RIFF size counts everything after its first 8 bytes: the 36 remaining header bytes plus
  // the samples.
  put32(4, 36 + samples);
  std::memcpy(&wav[8], "WAVEfmt ", 8);
  put32(16, 16);
  put16(20, 1);  // PCM
  // One channel. The byte rate equals the sample rate and the block align is 1, because each
  // sample is one 8-bit byte.
  put16(22, 1);
  put32(24, rate);
  put32(28, rate);
  put16(32, 1);
  put16(34, 8);
  std::memcpy(&wav[36], "data", 4);
  put32(40, samples);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // 8-bit PCM is unsigned and centred on 128. An amplitude of 60 stays within 68 to 188, which
    // is a 440 Hz tone.
    wav[44 + i] = static_cast<std::uint8_t>(128 + 60 * std::sin(i * 2 * 3.14159265 * 440 / rate));
  }
  return wav;
}

// No mode loads this template, so the lookups in the "handle" and "property" modes find no window.
const rt::WindowTemplate kNeverLoaded{
    .class_name = "QuendrixHelperNeverLoaded", .width = 10, .height = 10, .units = {}};

// The process test expects RuntimeInit to stop on this template with the template error box.
const rt::UnitTemplate kMissingPicture[] = {
    {.name = "皮肤",
     .control = {.kind = kit::Kind::WindowSkin, .id = 1, .width = 10, .height = 10},
     .pictures = {4999}},
};
const rt::WindowTemplate kBrokenTemplate{
    .class_name = "QuendrixHelperBroken", .width = 10, .height = 10, .units = kMissingPicture};

// Its class name is taken by a class of someone else's: the window cannot be made.
const rt::WindowTemplate kUncreatable{
    .class_name = "QuendrixHelperTaken", .width = 10, .height = 10, .units = {}};

// The error box shows this exception text as its message.
void Throw() { throw std::runtime_error("处理程序失败"); }
const rt::WindowTemplate kThrowingHandler{.class_name = "QuendrixHelperThrowing",
                                          .width = 10,
                                          .height = 10,
                                          .visible = false,
                                          .on_created = Throw,
                                          .units = {}};

const rt::WindowTemplate kPlain{
    .class_name = "QuendrixHelperPlain", .width = 10, .height = 10, .visible = false, .units = {}};

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "exit") rt::EndProgram(5);
  if (mode == "sounds") {
    // Two long sounds overlap; the end of the program must not wait for them.
    static const std::vector<std::uint8_t> tone = Tone(30.0);
    rt::PlaySoundData(tone);
    rt::PlaySoundData(tone);
    // Gives both sounds time to start before the end. The test allows 3 s in all, against 30 s of
    // sound.
    Sleep(300);
    rt::EndProgram(7);
  }
  if (mode == "template") rt::RuntimeInit(kBrokenTemplate);
  if (mode == "window") {
    // Registering the class name first makes the runtime's window creation in LoadStartWindow
    // fail.
    WNDCLASSEXW taken{};
    taken.cbSize = sizeof taken;
    taken.lpfnWndProc = DefWindowProcW;
    taken.hInstance = GetModuleHandleW(nullptr);
    taken.lpszClassName = L"QuendrixHelperTaken";
    RegisterClassExW(&taken);
    rt::LoadStartWindow(kUncreatable);
  }
  if (mode == "handler") rt::LoadStartWindow(kThrowingHandler);
  if (mode == "unit") {
    rt::LoadStartWindow(kPlain);
    // kPlain has no units, so unit 42 does not exist.
    rt::GetWindowHandle(kPlain, 42);
  }
  if (mode == "handle") rt::GetWindowHandle(kNeverLoaded, rt::kWindowItself);
  if (mode == "property") rt::ReadUnitProperty(kNeverLoaded, rt::kWindowItself, rt::Property::Position);
  // Reached only when no mode ended the program. Code 3 differs from the 5, 7 and -1 the tests
  // expect.
  std::fprintf(stderr, "runtime_helper: mode '%s' did not end the program\n", argv[argc > 1 ? 1 : 0]);
  return 3;
}
