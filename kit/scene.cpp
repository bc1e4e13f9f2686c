#include "kit/scene.h"

#include <algorithm>

#include "kit/dib.h"

namespace kit {
namespace gp = Gdiplus;
namespace flat = Gdiplus::DllExports;

namespace {

// What the window skin, which draws no edge and no picture, leaves the picture as before the controls:
// white, fully transparent. Written as this exact value (not premultiplied to 0), so uncovered pixels
// show white whether blitted or pushed.
constexpr std::uint32_t kClearPixel = 0x00FFFFFF;

}  // namespace

bool Scene::Create(int width, int height) {
  dc_.reset(CreateCompatibleDC(nullptr));
  if (!dc_) return false;
  void* bits = nullptr;
  dib_ = CreateDib32(dc_.get(), width, height, RowOrder::TopDown, &bits);
  if (!dib_ || bits == nullptr) return false;
  bits_ = static_cast<std::uint32_t*>(bits);
  select_ = SelectGuard(dc_.get(), dib_.get());
  if (!select_.ok()) return false;
  if (flat::GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppPARGB,
                                      static_cast<BYTE*>(bits), bitmap_.put()) != gp::Ok) {
    return false;
  }
  if (flat::GdipGetImageGraphicsContext(bitmap_.get(), graphics_.put()) != gp::Ok) return false;
  pixels_ = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  return true;
}

void Scene::Render(const ControlList& controls, bool window_focused, bool caret_phase_on) {
  dirty_ = false;
  if (!graphics_) return;
  GdiFlush();  // GDI may still owe writes to the DIB that the fill below would then overwrite
  std::fill_n(bits_, pixels_, kClearPixel);
  gp::GpGraphics* graphics = graphics_.get();
  flat::GdipSetInterpolationMode(graphics, gp::InterpolationModeNearestNeighbor);
  flat::GdipSetPixelOffsetMode(graphics, gp::PixelOffsetModeHalf);
  flat::GdipSetSmoothingMode(graphics, gp::SmoothingModeNone);
  flat::GdipSetCompositingMode(graphics, gp::CompositingModeSourceOver);
  const PaintContext context{graphics, window_focused, caret_phase_on};
  for (const auto& control : controls) control->Paint(context);
  flat::GdipFlush(graphics, gp::FlushIntentionSync);
}

}  // namespace kit
