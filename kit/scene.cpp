#include "kit/scene.h"

#include <algorithm>
#include <utility>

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
  width_ = width;
  height_ = height;
  dirty_ = RECT{0, 0, width, height};
  return true;
}

void Scene::Invalidate(const RECT& area) {
  const RECT picture{0, 0, width_, height_};
  RECT inside{};
  if (!IntersectRect(&inside, &area, &picture)) return;  // nothing of it can be seen
  UnionRect(&dirty_, &dirty_, &inside);
  if (changed_) changed_();
}

RECT Scene::Render(const ControlList& controls, bool window_focused, bool caret_phase_on) {
  const RECT area = std::exchange(dirty_, RECT{});
  if (!graphics_ || IsRectEmpty(&area)) return {};
  GdiFlush();  // GDI may still owe writes to the DIB that the fill below would then overwrite
  for (int y = area.top; y < area.bottom; ++y) {
    std::fill_n(bits_ + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + area.left,
                area.right - area.left, kClearPixel);
  }
  gp::GpGraphics* graphics = graphics_.get();
  flat::GdipSetInterpolationMode(graphics, gp::InterpolationModeNearestNeighbor);
  flat::GdipSetPixelOffsetMode(graphics, gp::PixelOffsetModeHalf);
  flat::GdipSetSmoothingMode(graphics, gp::SmoothingModeNone);
  flat::GdipSetCompositingMode(graphics, gp::CompositingModeSourceOver);
  const PaintContext context{graphics, area, window_focused, caret_phase_on};
  {
    // Whatever a control draws outside the area is already in the picture.
    const ClipGuard clip(graphics, area);
    for (const auto& control : controls) {
      RECT overlap{};
      if (IntersectRect(&overlap, &control->bounds(), &area)) control->Paint(context);
    }
  }
  flat::GdipFlush(graphics, gp::FlushIntentionSync);
  return area;
}

}  // namespace kit
