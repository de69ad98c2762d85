#include "SdlRenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Assert.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr Color kMissingTexture{1.0f, 0.0f, 1.0f, 1.0f};
constexpr int kReferencePoints = 100;  // the size the font's line height is measured at
// Turned pictures: kept this many frames after their last use, and at most this many at once.
constexpr std::uint64_t kTurnedKeepFrames = 60;
constexpr std::size_t kMaxTurned = 8192;
// Opaque copies held back at the start of a frame while its clear is undecided.
constexpr std::size_t kMaxHeldCopies = 8;

// The PNG is encoded into memory first: SDL_image does not report a failed flush or close of the
// file it writes, and a full disk would leave a cut-off picture behind a reported success.
bool EncodePng(SDL_Surface* surface, std::vector<unsigned char>& png, std::string& error) {
  SDL_RWops* out = SDL_AllocRW();
  if (!out) {
    error = SDL_GetError();
    return false;
  }
  out->type = SDL_RWOPS_UNKNOWN;
  out->hidden.unknown.data1 = &png;
  out->size = [](SDL_RWops* rw) -> Sint64 {
    return static_cast<Sint64>(static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1)->size());
  };
  out->seek = [](SDL_RWops* rw, Sint64 offset, int whence) -> Sint64 {
    // Telling only: the encoder appends.
    if (offset == 0 && whence != RW_SEEK_SET) return rw->size(rw);
    return SDL_SetError("a screenshot in memory cannot seek");
  };
  out->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
  out->write = [](SDL_RWops* rw, const void* data, size_t size, size_t count) -> size_t {
    auto* bytes = static_cast<std::vector<unsigned char>*>(rw->hidden.unknown.data1);
    const auto* from = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), from, from + size * count);
    return count;
  };
  out->close = [](SDL_RWops* rw) -> int {
    SDL_FreeRW(rw);
    return 0;
  };
  bool ok = IMG_SavePNG_RW(surface, out, 1) == 0;
  if (!ok) error = IMG_GetError();
  return ok;
}

// Every byte written and the file closed, or false with the system's reason. A regular file (or
// a new one) is written beside itself and renamed into place, so that a failed write leaves
// neither a cut-off file nor a lost older one; anything else (a device, a pipe) is written as it is.
bool WriteWhole(const std::filesystem::path& file, const std::vector<unsigned char>& bytes, std::string& error) {
  struct stat info {};
  bool special = ::stat(file.c_str(), &info) == 0 && !S_ISREG(info.st_mode);
  std::filesystem::path target = file;
  if (!special) target += ".partial-" + std::to_string(::getpid());
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  int failure = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failure = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0 && failure == 0) failure = errno;
  if (failure == 0 && !special && std::rename(target.c_str(), file.c_str()) != 0) failure = errno;
  if (failure != 0) {
    if (!special) ::unlink(target.c_str());
    error = std::strerror(failure);
    return false;
  }
  return true;
}

Uint8 Channel(float v) {
  if (!(v > 0.0f)) return 0;  // also NaN
  if (v >= 1.0f) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

// Copied without a colour change, whatever the alpha.
bool White(Color c) { return Channel(c.r) == 255 && Channel(c.g) == 255 && Channel(c.b) == 255; }

// Copied with neither a colour nor an alpha change.
bool Untinted(Color c) { return White(c) && Channel(c.a) == 255; }

struct Point {
  float x, y;
};

// Pixels of one row from x0 up to (not including) x1.
struct Span {
  int row, x0, x1;
};

// A pixel is inside a shape when its centre is. Rows and columns outside the target are dropped,
// so a shape far off screen costs nothing.
// The first pixel whose centre lies at or past `edge`, clamped to [0, limit] before any cast.
int FirstCentreAtOrPast(float edge, int limit) {
  float v = std::ceil(edge - 0.5f);
  if (!(v > 0.0f)) return 0;  // also NaN
  return v >= static_cast<float>(limit) ? limit : static_cast<int>(v);
}

void AddRowRange(int row, float left, float right, int cols, std::vector<Span>& out) {
  int x0 = FirstCentreAtOrPast(left, cols), x1 = FirstCentreAtOrPast(right, cols);
  if (x0 < x1) out.push_back({row, x0, x1});
}

void AddConvex(const Point* pts, int n, int rows, int cols, std::vector<Span>& out) {
  float minY = pts[0].y, maxY = pts[0].y;
  for (int i = 1; i < n; ++i) minY = std::min(minY, pts[i].y), maxY = std::max(maxY, pts[i].y);
  if (!std::isfinite(minY) || !std::isfinite(maxY)) return;
  int first = FirstCentreAtOrPast(minY, rows), last = FirstCentreAtOrPast(maxY, rows);
  for (int row = first; row < last; ++row) {
    float y = static_cast<float>(row) + 0.5f;
    float left = INFINITY, right = -INFINITY;
    for (int i = 0; i < n; ++i) {
      Point a = pts[i], b = pts[(i + 1) % n];
      if ((a.y <= y) == (b.y <= y)) continue;
      float x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
      left = std::min(left, x), right = std::max(right, x);
    }
    if (left < right) AddRowRange(row, left, right, cols, out);
  }
}

void AddDisc(Point c, float radius, int rows, int cols, std::vector<Span>& out) {
  if (!(radius > 0.0f) || !std::isfinite(c.x) || !std::isfinite(c.y)) return;
  int first = FirstCentreAtOrPast(c.y - radius, rows), last = FirstCentreAtOrPast(c.y + radius, rows);
  for (int row = first; row < last; ++row) {
    float dy = static_cast<float>(row) + 0.5f - c.y;
    float half = std::sqrt(std::max(0.0f, radius * radius - dy * dy));
    AddRowRange(row, c.x - half, c.x + half, cols, out);
  }
}

// SDL's blend of a copy faded below full alpha into an XRGB target, from a picture already faded
// and premultiplied (FadedFor): each colour c becomes src + (255 - srcAlpha) * c / 255, the division
// exact for products up to 255 * 255, and the unused byte is left zero as SDL leaves it.
void BlendFadedRow(const std::uint32_t* s, std::uint32_t* d, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi16(1), full = _mm_set1_epi16(255);
  const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
  auto half = [&](__m128i src, __m128i dst) {
    __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
    __m128i v = _mm_mullo_epi16(_mm_sub_epi16(full, alpha), dst);
    v = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(v, one), _mm_srli_epi16(v, 8)), 8);
    return _mm_add_epi16(src, v);
  };
  for (; x + 4 <= n; x += 4) {
    __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
    __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
    __m128i lo = half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
    __m128i hi = half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_and_si128(_mm_packus_epi16(lo, hi), colours));
  }
#endif
  for (; x < n; ++x) {
    const std::uint32_t p = s[x], q = d[x], keep = 255 - (p >> 24);
    auto channel = [&](int shift) {
      std::uint32_t v = keep * ((q >> shift) & 255);
      return (((p >> shift) & 255) + ((v + 1 + (v >> 8)) >> 8)) << shift;
    };
    d[x] = channel(16) | channel(8) | channel(0);
  }
}

// SDL's per-pixel blend on x86-64, where it takes its MMX blitter; elsewhere it rounds otherwise
// and such copies are left to it.
#if defined(__x86_64__)
constexpr bool kPixelAlphaAsSdl = true;
#else
constexpr bool kPixelAlphaAsSdl = false;
#endif

// SDL's blend of an ARGB picture into an XRGB target under no colour or alpha change (its
// per-pixel alpha blitter): each byte, the unused one too, becomes s * m / 256 + d * (255 - A) / 256,
// each term rounded down, m being A for a colour and 255 for the alpha; a transparent pixel leaves
// the target as it is and an opaque one is copied whole. Multipliers of 0 and 256 give those two
// cases from the same arithmetic, so any stretch of a picture may be blended whole.
void BlendPixelAlphaRow(const std::uint32_t* s, std::uint32_t* d, int n) {
#if defined(__SSE2__)
  if (n >= 4) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    auto half = [&](__m128i src, __m128i dst) {
      __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(src, 0xFF), 0xFF);
      __m128i own = _mm_sub_epi16(_mm_or_si128(alpha, alphaLanes), _mm_cmpeq_epi16(alpha, full));
      __m128i keep = _mm_sub_epi16(_mm_xor_si128(alpha, full), _mm_cmpeq_epi16(alpha, zero));
      return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(src, own), 8), _mm_srli_epi16(_mm_mullo_epi16(dst, keep), 8));
    };
    auto blend = [&](__m128i src, __m128i dst) {
      return _mm_packus_epi16(half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero)),
                              half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero)));
    };
    // The last four pixels are blended from the target as it was, so that they may overlap the
    // ones before.
    const __m128i lastSrc = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 4));
    const __m128i lastDst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + n - 4));
    for (int x = 0; x + 4 < n; x += 4) {
      __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x));
      __m128i dst = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + x));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), blend(src, dst));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4), blend(lastSrc, lastDst));
    return;
  }
#endif
  for (int x = 0; x < n; ++x) {
    const std::uint32_t p = s[x], a = p >> 24;
    if (a == 0) continue;
    if (a == 255) {
      d[x] = p;
      continue;
    }
    const std::uint32_t q = d[x];
    auto lane = [&](int shift, std::uint32_t own) {
      return ((((p >> shift) & 255) * own >> 8) + (((q >> shift) & 255) * (255 - a) >> 8)) << shift;
    };
    d[x] = lane(24, 255) | lane(16, a) | lane(8, a) | lane(0, a);
  }
}

// Short rows of pixels copied inline (a call to memcpy costs more than most of them).
void CopyRow(const std::uint32_t* s, std::uint32_t* d, int n) {
#if defined(__SSE2__)
  if (n >= 4) {
    for (int x = 0; x + 4 < n; x += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x), _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 4),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 4)));
    return;
  }
#endif
  for (int x = 0; x < n; ++x) d[x] = s[x];
}

// An ARGB picture cut ahead for SDL's per-pixel blend: per row, its transparent stretches left out,
// long opaque ones copied and the rest blended. It holds its pixels, or views those of a surface
// that outlives it and does not change.
struct RunPicture {
  struct Run {
    int x0, x1;
    bool copy;
  };
  int width = 0, height = 0, pitch = 0;  // the pitch in pixels
  const std::uint32_t* viewed = nullptr;
  std::vector<std::uint32_t> own;
  std::vector<Run> runs;
  std::vector<std::uint32_t> rowStart;  // each row's first run; one more at the end

  // Short gaps are blended over rather than cut, and short opaque stretches blended with the rest:
  // a run costs more than a few pixels.
  static constexpr int kGap = 4, kCopy = 8;

  // A blend leaves transparent pixels as they are and copies opaque ones, so a blended run may take
  // in any of them: a short one grows to four pixels where the row is as wide, to be blended four at
  // a time. It grows by three at most, into a gap or a copied run, never into another blended one.
  void Blended(int x0, int x1, int w) {
    if (x1 - x0 < 4 && w >= 4) {
      x1 = std::min(w, x0 + 4);
      x0 = x1 - 4;
    }
    runs.push_back({x0, x1, false});
  }

  RunPicture() = default;
  RunPicture(const std::uint32_t* from, int pitchPixels, int w, int h, bool view = false)
      : width(w), height(h), pitch(view ? pitchPixels : w), viewed(view ? from : nullptr) {
    if (!view) own.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    rowStart.reserve(static_cast<std::size_t>(h) + 1);
    for (int y = 0; y < h; ++y) {
      const std::uint32_t* row = from + static_cast<std::ptrdiff_t>(y) * pitchPixels;
      if (!view) std::copy(row, row + w, own.begin() + static_cast<std::ptrdiff_t>(y) * w);
      rowStart.push_back(static_cast<std::uint32_t>(runs.size()));
      auto alpha = [row](int x) { return row[x] >> 24; };
      for (int x = 0; x < w;) {
        if (alpha(x) == 0) {
          ++x;
          continue;
        }
        // A drawn stretch, up to a gap of at least kGap transparent pixels or the row's end.
        int end = x + 1;
        for (int k = end; k < w;) {
          if (alpha(k) != 0) {
            end = ++k;
            continue;
          }
          int g = k;
          while (g < w && alpha(g) == 0) ++g;
          if (g - k >= kGap || g == w) break;
          k = g;
        }
        int blendFrom = x;
        for (int i = x; i < end;) {
          if (alpha(i) != 255) {
            ++i;
            continue;
          }
          int j = i;
          while (j < end && alpha(j) == 255) ++j;
          if (j - i >= kCopy) {
            if (blendFrom < i) Blended(blendFrom, i, w);
            runs.push_back({i, j, true});
            blendFrom = j;
          }
          i = j;
        }
        if (blendFrom < end) Blended(blendFrom, end, w);
        x = end;
      }
    }
    rowStart.push_back(static_cast<std::uint32_t>(runs.size()));
  }

  bool empty() const { return runs.empty(); }
  const std::uint32_t* data() const { return viewed ? viewed : own.data(); }

  // The picture's columns from `col` on, `count` of them, of rows `row` on, `rows` of them, into
  // `target` from (outX, outY) on; the rectangle lies inside both.
  void Draw(SDL_Surface& target, int col, int row, int count, int rows, int outX, int outY) const {
    const int end = col + count;
    for (int y = 0; y < rows; ++y) {
      const std::size_t r = static_cast<std::size_t>(row + y);
      const std::uint32_t* src = data() + r * static_cast<std::size_t>(pitch);
      auto* out =
          reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(target.pixels) + (outY + y) * target.pitch) + outX;
      for (std::uint32_t i = rowStart[r]; i < rowStart[r + 1]; ++i) {
        const Run& run = runs[i];
        const int a = std::max(run.x0, col), b = std::min(run.x1, end);
        if (a >= b) continue;
        if (run.copy) CopyRow(src + a, out + (a - col), b - a);
        else BlendPixelAlphaRow(src + a, out + (a - col), b - a);
      }
    }
  }
};

}  // namespace

struct SdlRenderDevice::Impl {
  struct Texture {
    SDL_Texture* texture = nullptr;  // null: could not be loaded
    SDL_Surface* pixels = nullptr;   // kept on the software renderer, to scale copies from
    int width = 0, height = 0;
    bool opaque = false;  // every pixel's alpha is full: copied without blending when untinted
    // Its pixels cut into runs, for untinted copies at its own size; made on the first.
    std::unique_ptr<RunPicture> runs;
  };
  // A rectangle of a texture scaled to the size it is drawn at; `native` in the target's pixel
  // format (an opaque copy), otherwise in the texture's.
  struct ScaledKey {
    const SDL_Texture* source;
    int x, y, w, h, width, height;
    bool native;
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    std::size_t operator()(const ScaledKey& k) const noexcept {
      std::size_t h = std::hash<const void*>()(k.source);
      for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, k.native ? 1 : 0})
        h = h * 0x100000001B3ull ^ static_cast<std::size_t>(v);
      return h;
    }
  };
  // A rectangle of a texture at a drawn size, turned a whole number of degrees and flipped. The
  // loaded texture names it (a scaled copy may be dropped and its address reused).
  struct TurnedKey {
    const SDL_Texture* texture;
    int x, y, w, h, width, height, degrees, flip;
    bool operator==(const TurnedKey&) const = default;
  };
  struct TurnedKeyHash {
    std::size_t operator()(const TurnedKey& k) const noexcept {
      std::size_t h = std::hash<const void*>()(k.texture);
      for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, k.degrees, k.flip})
        h = h * 0x100000001B3ull ^ static_cast<std::size_t>(v);
      return h;
    }
  };
  // SDL's rotation of a rectangle, cut to the pixels it does not leave transparent (the others
  // would leave the target as it is); `at` is where it goes from the unturned rectangle's corner.
  // An empty picture: nothing is left to draw. Most copies are untinted and blended here; the
  // texture is made for the others.
  struct Turned {
    RunPicture picture;
    SDL_Texture* texture = nullptr;
    SDL_Rect at{0, 0, 0, 0};
    std::uint64_t lastFrame = 0;
  };
  // A copy that replaces every pixel under it.
  struct HeldCopy {
    SDL_Texture* texture;
    bool whole;  // the whole texture, else `from`
    SDL_Rect from, to;
    Color color;
    const std::vector<Uint32>* pixels;  // a copy in the target's format, copied here; else null
  };
  // A translucent rectangle at a drawn size under an alpha below full, with SDL's blend worked out
  // ahead: each pixel's alpha times the fade, and its colours times that alpha.
  struct FadedKey {
    const SDL_Texture* texture;
    int x, y, w, h, width, height, alpha;
    bool operator==(const FadedKey&) const = default;
  };
  struct FadedKeyHash {
    std::size_t operator()(const FadedKey& k) const noexcept {
      std::size_t h = std::hash<const void*>()(k.texture);
      for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, k.alpha})
        h = h * 0x100000001B3ull ^ static_cast<std::size_t>(v);
      return h;
    }
  };
  struct Faded {
    std::vector<Uint32> pixels;  // ARGB, width x height
    std::uint64_t lastFrame = 0;
  };
  struct Scaled {
    SDL_Texture* texture = nullptr;
    std::uint64_t lastFrame = 0;
    // The texture's pixels, width x height, where it is in the target's format: such a copy is a
    // copy of bytes, done here with ordinary stores (SDL's bypass the cache, so that the sprites
    // blended over it next wait on memory).
    std::vector<Uint32> pixels;
    std::unique_ptr<RunPicture> runs;  // for untinted copies, made on the first
  };
  struct Text {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    std::uint64_t lastFrame = 0;
  };

  SDL_Window* window;
  std::filesystem::path assetRoot;
  Options options;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* white = nullptr;  // 1 x 1, for plain rectangles that turn
  bool ttf = false;
  std::unordered_map<std::string, Texture> textures;  // by asset path
  // The software renderer blends an unscaled copy several times faster than a scaled one, and
  // sprites keep their size from frame to frame: it copies from textures scaled once.
  bool prescale = false;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled;
  // The software renderer's savings (none with Options::literal): the frame's clear left out
  // where held opaque copies cover the target, copies in the target's format, turned pictures,
  // faded copies blended here.
  bool savings = false;
  Uint32 targetFormat = SDL_PIXELFORMAT_UNKNOWN;  // the window surface's
  bool clearPending = false;
  Color clearColor;
  std::vector<HeldCopy> held;
  std::unordered_map<TurnedKey, Turned, TurnedKeyHash> turned;
  // Turned pictures asked for once, by the frame they were: a picture is made on its second use,
  // so that one that changes every frame (a shrinking spark) costs no more than SDL's rotation.
  std::unordered_map<TurnedKey, std::uint64_t, TurnedKeyHash> turnedOnce;
  // SDL blends a copy under an alpha below full a few times slower than an unfaded one; the device
  // blends those into the window's surface itself, with SDL's arithmetic, so the pixels are the same.
  std::unordered_map<FadedKey, Faded, FadedKeyHash> faded;
  std::map<std::pair<int, int>, TTF_Font*> fonts;  // by point size and outline width
  bool fontMissing = false;
  float lineSkipPerPoint = 0.0f;
  std::unordered_map<std::string, Text> texts;  // by point size, alignment, outline width and text
  std::uint64_t frame = 0;
  bool inFrame = false;
  bool presented = false;
  Vector2Int pixelSize{1, 1};
  int outW = 1, outH = 1;
  float sx = 1.0f, sy = 1.0f;
  std::vector<Point> points;
  std::vector<float> widths;
  std::vector<Span> spans, byRow;
  std::vector<int> rowStart;
  std::vector<SDL_Rect> rects;
  std::vector<Uint32> rowPixels;

  // From the renderer's pixels (y up) to the drawable's (y down).
  Point ToSdl(Vector2 p) const { return {p.x * sx, (static_cast<float>(pixelSize.y) - p.y) * sy}; }
  SDL_FRect Box(Vector2 center, Vector2 size) const {
    Point c = ToSdl(center);
    float w = size.x * sx, h = size.y * sy;
    return {c.x - w / 2, c.y - h / 2, w, h};
  }

  void SetDrawColor(Color c) {
    SDL_SetRenderDrawBlendMode(renderer, c.a < 1.0f ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
  }
  static void Tint(SDL_Texture* t, Color c) {
    SDL_SetTextureColorMod(t, Channel(c.r), Channel(c.g), Channel(c.b));
    SDL_SetTextureAlphaMod(t, Channel(c.a));
  }
  // Blending only where it shows: an opaque texture drawn at full alpha replaces the pixels.
  static void Blend(SDL_Texture* t, bool opaque, Color c) {
    SDL_SetTextureBlendMode(t, opaque && Channel(c.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  static bool Opaque(SDL_Surface& s) {
    if (s.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_LockSurface(&s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s.h && opaque; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s.pixels) + y * s.pitch);
      for (int x = 0; x < s.w; ++x)
        if ((row[x] >> 24) != 0xFF) {
          opaque = false;
          break;
        }
    }
    SDL_UnlockSurface(&s);
    return opaque;
  }

  // A plain rectangle, turned `angle` degrees clockwise on screen.
  void FillBox(const SDL_FRect& box, double angle, Color c) {
    if (angle == 0.0) {
      SetDrawColor(c);
      SDL_RenderFillRectF(renderer, &box);
    } else if (white) {
      Tint(white, c);
      SDL_RenderCopyExF(renderer, white, nullptr, &box, angle, nullptr, SDL_FLIP_NONE);
    }
  }

  Texture& TextureFor(const std::string& path) {
    auto [it, added] = textures.try_emplace(path);
    if (!added) return it->second;
    std::filesystem::path file = assetRoot / path;
    Texture& t = it->second;
    SDL_Surface* surface = IMG_Load(file.string().c_str());
    // One pixel format for every texture, the one the software renderer blends fastest; and
    // opaque pictures (the background tiles) are copied instead of blended pixel by pixel.
    if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
      SDL_FreeSurface(surface);
      surface = converted;
    }
    if (surface) t.opaque = Opaque(*surface);
    if (surface) t.texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t.texture) {
      Log::Error("Texture '" + path + "' could not be loaded from " + file.string() + ": " +
                 (surface ? SDL_GetError() : IMG_GetError()) + "; drawn as a magenta box");
      if (surface) SDL_FreeSurface(surface);
      return t;
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    t.width = surface->w;
    t.height = surface->h;
    if (prescale) {
      SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);  // scaled copies take the pixels as they are
      t.pixels = surface;
    } else {
      SDL_FreeSurface(surface);
    }
    return t;
  }

  // `src` of the texture scaled to width x height, made on first use, with its pixels cut into
  // runs where `cut` asks for them; null when it cannot be made.
  const Scaled* ScaledFor(const Texture& t, const SDL_Rect& src, int width, int height, bool native, bool cut) {
    ScaledKey key{t.texture, src.x, src.y, src.w, src.h, width, height, native};
    auto found = scaled.find(key);
    if (found != scaled.end()) {
      Scaled& s = found->second;
      s.lastFrame = frame;
      if (cut && !s.runs) {
        if (SDL_Surface* sized = SizedCopy(t, src, width, height)) {
          s.runs = std::make_unique<RunPicture>(static_cast<const std::uint32_t*>(sized->pixels), sized->pitch / 4,
                                                width, height);
          SDL_UnlockSurface(sized);
          SDL_FreeSurface(sized);
        }
      }
      return &s;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, t.pixels->format->format);
    if (!surface) return nullptr;
    SDL_Rect from = src;
    if (SDL_BlitScaled(t.pixels, &from, surface, nullptr) != 0) {
      SDL_FreeSurface(surface);
      return nullptr;
    }
    std::unique_ptr<RunPicture> runs;
    if (cut && !native && surface->format->format == SDL_PIXELFORMAT_ARGB8888)
      runs = std::make_unique<RunPicture>(static_cast<const std::uint32_t*>(surface->pixels), surface->pitch / 4, width,
                                          height);
    if (native) {
      // Every alpha is full: the conversion drops it and keeps the colours.
      SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, targetFormat, 0);
      SDL_FreeSurface(surface);
      if (!converted) return nullptr;
      surface = converted;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    Scaled made{texture, frame, {}, std::move(runs)};
    Uint32 format = 0;
    if (native && texture && SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) == 0 &&
        format == targetFormat && surface->format->BytesPerPixel == 4 && SDL_LockSurface(surface) == 0) {
      made.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
      for (int y = 0; y < height; ++y)
        std::memcpy(made.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width),
                    static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                    static_cast<std::size_t>(width) * 4);
      SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return &scaled.emplace(key, std::move(made)).first->second;
  }

  // `src` of the texture as SDL copies it at width x height: the texture's own pixels, or their copy
  // scaled the way ScaledFor makes it; a locked ARGB surface, or null when it cannot be made.
  SDL_Surface* SizedCopy(const Texture& t, const SDL_Rect& src, int width, int height) {
    if (!t.pixels || t.pixels->format->format != SDL_PIXELFORMAT_ARGB8888) return nullptr;
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sized) return nullptr;
    SDL_Rect from = src;
    const bool same = width == src.w && height == src.h;
    if ((same ? SDL_BlitSurface(t.pixels, &from, sized, nullptr) : SDL_BlitScaled(t.pixels, &from, sized, nullptr)) !=
            0 ||
        SDL_LockSurface(sized) != 0) {
      SDL_FreeSurface(sized);
      return nullptr;
    }
    return sized;
  }

  // The texture's pixels cut into runs, made on first use; null where it keeps none.
  const RunPicture* RunsOf(Texture& t) {
    if (!t.runs && t.pixels && t.pixels->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(t.pixels))
      t.runs = std::make_unique<RunPicture>(static_cast<const std::uint32_t*>(t.pixels->pixels), t.pixels->pitch / 4,
                                            t.width, t.height, true);
    return t.runs.get();
  }

  // `src` of the texture at width x height faded by `alpha`; null when it cannot be made.
  const Faded* FadedFor(const Texture& t, const SDL_Rect& src, int width, int height, Uint8 alpha) {
    FadedKey key{t.texture, src.x, src.y, src.w, src.h, width, height, alpha};
    auto found = faded.find(key);
    if (found != faded.end()) {
      found->second.lastFrame = frame;
      return &found->second;
    }
    SDL_Surface* sized = SizedCopy(t, src, width, height);
    if (!sized) return nullptr;
    Faded made;
    made.lastFrame = frame;
    made.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sized->pixels) + y * sized->pitch);
      Uint32* out = made.pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
      for (int x = 0; x < width; ++x) {
        const Uint32 p = row[x], a = (p >> 24) * alpha / 255;  // below 255, as the fade is
        out[x] =
            a << 24 | (((p >> 16) & 255) * a / 255) << 16 | (((p >> 8) & 255) * a / 255) << 8 | (p & 255) * a / 255;
      }
    }
    SDL_UnlockSurface(sized);
    SDL_FreeSurface(sized);
    return &faded.emplace(key, std::move(made)).first->second;
  }

  // The window's surface with everything asked so far drawn into it, where SDL draws straight
  // into it (no target texture, clip, viewport or scale) in XRGB; null otherwise.
  SDL_Surface* PlainTarget() {
    if (SDL_GetRenderTarget(renderer) || SDL_RenderIsClipEnabled(renderer)) return nullptr;
    if (SDL_RenderFlush(renderer) != 0) return nullptr;  // what was asked before lies below
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target || target->format->format != SDL_PIXELFORMAT_RGB888 || target->w != outW || target->h != outH)
      return nullptr;
    SDL_Rect view;
    float scaleX = 0, scaleY = 0;
    SDL_RenderGetViewport(renderer, &view);
    SDL_RenderGetScale(renderer, &scaleX, &scaleY);
    if (view.x != 0 || view.y != 0 || view.w != target->w || view.h != target->h || scaleX != 1.0f || scaleY != 1.0f)
      return nullptr;
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return nullptr;
    return target;
  }
  static void Release(SDL_Surface* target) {
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
  }

  // Runs `draw(target, box)` on the window's surface with `to` clipped to it (nothing where they do
  // not meet); false, drawing nothing, where SDL's drawing does not go plainly to that surface.
  template <class Draw>
  bool DrawClipped(const SDL_Rect& to, Draw&& draw) {
    SDL_Surface* target = PlainTarget();
    if (!target) return false;
    const SDL_Rect bounds{0, 0, target->w, target->h};
    SDL_Rect box;
    if (SDL_IntersectRect(&to, &bounds, &box)) draw(*target, box);
    Release(target);
    return true;
  }

  // Blends a faded picture at `to` into the window's surface as SDL's copy would (every pixel of
  // the clipped rectangle written, its unused byte zero); false, drawing nothing, where SDL's
  // drawing does not go plainly to that surface.
  bool BlendFaded(const Faded& f, int width, const SDL_Rect& to) {
    return DrawClipped(to, [&](SDL_Surface& target, const SDL_Rect& box) {
      for (int y = 0; y < box.h; ++y) {
        const Uint32* s = f.pixels.data() +
                          static_cast<std::size_t>(box.y - to.y + y) * static_cast<std::size_t>(width) +
                          static_cast<std::size_t>(box.x - to.x);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target.pixels) + (box.y + y) * target.pitch) + box.x;
        BlendFadedRow(s, d, box.w);
      }
    });
  }

  // Copies `from` of a picture to `to` (of the same size) as SDL's blended copy would, clipped to
  // the target; false, drawing nothing, where SDL's drawing does not go plainly to the window's surface.
  bool BlendPicture(const RunPicture& picture, const SDL_Rect& from, const SDL_Rect& to) {
    return DrawClipped(to, [&](SDL_Surface& target, const SDL_Rect& box) {
      picture.Draw(target, from.x + box.x - to.x, from.y + box.y - to.y, box.w, box.h, box.x, box.y);
    });
  }

  // Copies `pixels` (`to`'s size, in the target's format) to `to` as SDL's unblended copy would,
  // clipped to the target; false, drawing nothing, where SDL's drawing does not go plainly to the
  // window's surface.
  bool CopyPixels(const std::vector<Uint32>& pixels, const SDL_Rect& to) {
    return DrawClipped(to, [&](SDL_Surface& target, const SDL_Rect& box) {
      for (int y = 0; y < box.h; ++y)
        std::memcpy(static_cast<Uint8*>(target.pixels) + (box.y + y) * target.pitch + box.x * 4,
                    pixels.data() + static_cast<std::size_t>(box.y - to.y + y) * static_cast<std::size_t>(to.w) +
                        static_cast<std::size_t>(box.x - to.x),
                    static_cast<std::size_t>(box.w) * 4);
    });
  }

  // Blends `rects` (one row each, inside the target) in a translucent colour as SDL's fill would;
  // false, drawing nothing, where SDL's drawing does not go plainly to the window's surface.
  bool BlendRows(Color c) {
    SDL_Surface* target = PlainTarget();
    if (!target) return false;
    const Uint32 a = Channel(c.a);
    // SDL's translucent fill is the faded blend of a pixel of that colour premultiplied.
    const Uint32 pixel = a << 24 | Channel(c.r) * a / 255 << 16 | Channel(c.g) * a / 255 << 8 | Channel(c.b) * a / 255;
    rowPixels.assign(static_cast<std::size_t>(target->w), pixel);
    for (const SDL_Rect& r : rects) {
      auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(target->pixels) + r.y * target->pitch) + r.x;
      BlendFadedRow(rowPixels.data(), d, r.w);
    }
    Release(target);
    return true;
  }

  // Whether the held copies, clipped to the target, leave no pixel of it uncovered.
  bool HeldCopiesCover() const {
    std::vector<SDL_Rect> boxes;
    std::vector<int> xs{0, outW}, ys{0, outH};
    const SDL_Rect target{0, 0, outW, outH};
    for (const HeldCopy& c : held) {
      SDL_Rect box;
      if (!SDL_IntersectRect(&c.to, &target, &box)) continue;
      boxes.push_back(box);
      xs.insert(xs.end(), {box.x, box.x + box.w});
      ys.insert(ys.end(), {box.y, box.y + box.h});
    }
    if (boxes.empty()) return false;
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    // The edges cut the target into cells each wholly inside or outside every box.
    for (std::size_t i = 0; i + 1 < xs.size(); ++i)
      for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
        bool covered = false;
        for (const SDL_Rect& b : boxes)
          if (b.x <= xs[i] && xs[i + 1] <= b.x + b.w && b.y <= ys[j] && ys[j + 1] <= b.y + b.h) {
            covered = true;
            break;
          }
        if (!covered) return false;
      }
    return true;
  }

  void Clear(Color c) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a));
    SDL_RenderClear(renderer);
  }

  // Decides the frame's clear and hands over the held copies; every draw that is not held calls
  // it first.
  void Flush() {
    if (!clearPending) return;
    clearPending = false;
    if (!HeldCopiesCover()) Clear(clearColor);
    for (const HeldCopy& c : held) {
      if (c.pixels && CopyPixels(*c.pixels, c.to)) continue;
      Tint(c.texture, c.color);
      SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
      SDL_RenderCopy(renderer, c.texture, c.whole ? nullptr : &c.from, &c.to);
    }
    held.clear();
  }

  // `from` of `source` (null: all of it) drawn at width x height, turned `degrees` clockwise and
  // flipped; false when it cannot be made. SDL draws it into a transparent square with the
  // source's blend mode NONE, so that the turned pixels are written as they are, alpha included.
  bool MakeTurned(SDL_Texture* source, const SDL_Rect* from, int width, int height, int degrees, int flip,
                  Turned& made) {
    const int side =
        static_cast<int>(std::ceil(std::hypot(static_cast<double>(width), static_cast<double>(height)))) + 4;
    const int left = (side - width) / 2, top = (side - height) / 2;
    SDL_Texture* square = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side);
    if (!square) return false;
    std::vector<Uint32> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side));
    bool ok = SDL_SetRenderTarget(renderer, square) == 0;
    if (ok) {
      Clear(Color{0, 0, 0, 0});
      SDL_SetTextureColorMod(source, 255, 255, 255);
      SDL_SetTextureAlphaMod(source, 255);
      SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
      SDL_Rect to{left, top, width, height};
      ok = SDL_RenderCopyEx(renderer, source, from, &to, degrees, nullptr, static_cast<SDL_RendererFlip>(flip)) == 0 &&
           SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), side * 4) == 0;
      ok = SDL_SetRenderTarget(renderer, nullptr) == 0 && ok;
    }
    SDL_DestroyTexture(square);
    if (!ok) return false;
    int x0 = side, y0 = side, x1 = -1, y1 = -1;
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x)
        if (pixels[static_cast<std::size_t>(y * side + x)] >> 24)
          x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = y;
    made = Turned{};
    if (x1 < 0) return true;
    made.at = {x0 - left, y0 - top, x1 - x0 + 1, y1 - y0 + 1};
    made.picture = RunPicture(pixels.data() + static_cast<std::size_t>(y0 * side + x0), side, made.at.w, made.at.h);
    return true;
  }

  // The turned picture as a texture, made on first use; null when it cannot be.
  SDL_Texture* TextureOf(Turned& t) {
    if (t.texture) return t.texture;
    t.texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, t.at.w, t.at.h);
    if (!t.texture) return nullptr;
    if (SDL_UpdateTexture(t.texture, nullptr, t.picture.data(), t.picture.pitch * 4) != 0) {
      SDL_DestroyTexture(t.texture);
      return t.texture = nullptr;
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return t.texture;
  }

  // The turned picture for `key`, made from `source` on its second use; null on its first, or
  // when it cannot be made.
  Turned* TurnedFor(const TurnedKey& key, SDL_Texture* source, const SDL_Rect* from) {
    auto found = turned.find(key);
    if (found != turned.end()) {
      found->second.lastFrame = frame;
      return &found->second;
    }
    if (turned.size() >= kMaxTurned) return nullptr;
    auto [once, added] = turnedOnce.try_emplace(key, frame);
    if (added || frame - once->second > kTurnedKeepFrames) {
      once->second = frame;
      return nullptr;
    }
    turnedOnce.erase(once);
    Turned made;
    if (!MakeTurned(source, from, key.width, key.height, key.degrees, key.flip, made)) return nullptr;
    made.lastFrame = frame;
    return &turned.emplace(key, std::move(made)).first->second;
  }

  void EvictTurned() {
    for (auto it = turned.begin(); it != turned.end();) {
      if (frame - it->second.lastFrame <= kTurnedKeepFrames) {
        ++it;
        continue;
      }
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = turned.erase(it);
    }
    std::erase_if(turnedOnce, [this](const auto& entry) { return frame - entry.second > kTurnedKeepFrames; });
  }

  // An outlined font is a font of its own: setting the outline on a shared one would throw its
  // glyph cache away at every change.
  TTF_Font* FontFor(int points, int outline = 0) {
    auto found = fonts.find({points, outline});
    if (found != fonts.end()) return found->second;
    TTF_Font* font = ttf ? TTF_OpenFont(options.font.string().c_str(), points) : nullptr;
    if (!font) {
      fontMissing = true;
      Log::Error("Font " + options.font.string() + " could not be opened: " + TTF_GetError() + "; texts are not drawn");
      return nullptr;
    }
    if (outline > 0) TTF_SetFontOutline(font, outline);
    fonts.emplace(std::pair{points, outline}, font);
    return font;
  }

  // The point size whose line height is closest to `pixels`.
  int PointsFor(float pixels) {
    if (lineSkipPerPoint == 0.0f) {
      TTF_Font* reference = FontFor(kReferencePoints);
      if (!reference) return 0;
      lineSkipPerPoint = static_cast<float>(TTF_FontLineSkip(reference)) / kReferencePoints;
    }
    return std::max(1, static_cast<int>(std::lround(pixels / lineSkipPerPoint)));
  }

  // The text's glyphs, or with an outline width their outline alone (SDL_ttf strokes an outlined
  // glyph's contour), in white.
  const Text* TextFor(const std::string& text, int points, TextAlignment alignment, int outline = 0) {
    std::string key = std::to_string(points) + ':' + std::to_string(static_cast<int>(alignment)) + ':' +
                      std::to_string(outline) + ':' + text;
    auto found = texts.find(key);
    if (found != texts.end()) {
      found->second.lastFrame = frame;
      return &found->second;
    }
    TTF_Font* font = FontFor(points, outline);
    if (!font) return nullptr;
    // The lines of a wrapped text line up within its box as the draw asks.
    TTF_SetFontWrappedAlign(font, alignment == TextAlignment::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                  : alignment == TextAlignment::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                      : TTF_WRAPPED_ALIGN_CENTER);
    // Drawn in white and tinted at the copy, so the colour is not part of the key.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
    if (!surface) {
      Log::Error("Text '" + text + "' could not be drawn: " + TTF_GetError());
      return nullptr;
    }
    Text t;
    t.texture = SDL_CreateTextureFromSurface(renderer, surface);
    t.width = surface->w;
    t.height = surface->h;
    t.lastFrame = frame;
    SDL_FreeSurface(surface);
    if (!t.texture) {
      Log::Error("Text '" + text + "' could not be made a texture: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    return &texts.emplace(std::move(key), t).first->second;
  }

  template <typename Map>
  void EvictUnused(Map& map) {
    for (auto it = map.begin(); it != map.end();) {
      if (it->second.lastFrame == frame) {
        ++it;
        continue;
      }
      SDL_DestroyTexture(it->second.texture);
      it = map.erase(it);
    }
  }
};

SdlRenderDevice::SdlRenderDevice(SDL_Window* window, std::filesystem::path assetRoot, Options options)
    : _impl(std::make_unique<Impl>()) {
  Impl& m = *_impl;
  m.window = window;
  m.assetRoot = std::move(assetRoot);
  m.options = std::move(options);
  ENGINE_ASSERT(window != nullptr, "SdlRenderDevice needs a window");
  // SDL turns batching off when a render driver is named (SDL_RENDER_DRIVER=software); this device
  // flushes wherever SDL needs it (present, read-back), so it asks for batching while it creates its
  // renderer and leaves the process's hint as it was.
  const char* batching = SDL_GetHint(SDL_HINT_RENDER_BATCHING);
  std::optional<std::string> previous = batching ? std::optional<std::string>(batching) : std::nullopt;
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  m.renderer = SDL_CreateRenderer(window, -1, m.options.software ? SDL_RENDERER_SOFTWARE : 0);
  if (previous) SDL_SetHint(SDL_HINT_RENDER_BATCHING, previous->c_str());
  else SDL_ResetHint(SDL_HINT_RENDER_BATCHING);
  if (!m.renderer) {
    Log::Error(std::string("SDL renderer could not be created: ") + SDL_GetError() + "; nothing is drawn");
    return;
  }
  SDL_RendererInfo info;
  m.prescale = SDL_GetRendererInfo(m.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (m.prescale && !m.options.literal) {
    // The software renderer draws into the window's surface (made already with the renderer).
    SDL_Surface* target = SDL_GetWindowSurface(window);
    m.targetFormat = target ? target->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
    m.savings = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  }
  IMG_Init(IMG_INIT_PNG);
  m.ttf = TTF_Init() == 0;
  if (!m.ttf) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError() + "; texts are not drawn");
  m.white = SDL_CreateTexture(m.renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 1, 1);
  if (m.white) {
    const Uint32 pixel = 0xFFFFFFFFu;
    SDL_UpdateTexture(m.white, nullptr, &pixel, sizeof pixel);
    SDL_SetTextureBlendMode(m.white, SDL_BLENDMODE_BLEND);
  }
}

SdlRenderDevice::~SdlRenderDevice() {
  Impl& m = *_impl;
  for (auto& [key, t] : m.texts) SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : m.scaled) SDL_DestroyTexture(t.texture);
  for (auto& [key, t] : m.turned)
    if (t.texture) SDL_DestroyTexture(t.texture);
  for (auto& [path, t] : m.textures) {
    if (t.texture) SDL_DestroyTexture(t.texture);
    if (t.pixels) SDL_FreeSurface(t.pixels);
  }
  if (m.white) SDL_DestroyTexture(m.white);
  for (auto& [size, font] : m.fonts) TTF_CloseFont(font);
  if (m.ttf) TTF_Quit();
  if (m.renderer) SDL_DestroyRenderer(m.renderer);
}

bool SdlRenderDevice::ok() const { return _impl->renderer != nullptr; }

const char* SdlRenderDevice::rendererName() const {
  SDL_RendererInfo info;
  if (!_impl->renderer || SDL_GetRendererInfo(_impl->renderer, &info) != 0) return "";
  return info.name;
}

std::size_t SdlRenderDevice::cachedTextCount() const { return _impl->texts.size(); }

std::size_t SdlRenderDevice::turnedPictureCount() const { return _impl->turned.size(); }

void SdlRenderDevice::BeginFrame(Vector2Int pixelSize, Color clear) {
  Impl& m = *_impl;
  ENGINE_ASSERT(!m.inFrame, "BeginFrame before the last frame ended");
  m.inFrame = true;
  ++m.frame;
  if (!m.renderer) return;
  m.pixelSize = {std::max(1, pixelSize.x), std::max(1, pixelSize.y)};
  if (SDL_GetRendererOutputSize(m.renderer, &m.outW, &m.outH) != 0 || m.outW <= 0 || m.outH <= 0) m.outW = m.outH = 1;
  m.sx = static_cast<float>(m.outW) / static_cast<float>(m.pixelSize.x);
  m.sy = static_cast<float>(m.outH) / static_cast<float>(m.pixelSize.y);
  if (m.savings) {
    m.clearPending = true;
    m.clearColor = clear;
  } else {
    m.Clear(clear);
  }
}

void SdlRenderDevice::DrawSprite(const SpriteDraw& draw) {
  Impl& m = *_impl;
  ENGINE_ASSERT(m.inFrame, "a draw outside BeginFrame and EndFrame");
  if (!m.renderer) return;
  SDL_FRect box = m.Box(draw.center, draw.size);
  double angle = -static_cast<double>(draw.rotation);  // SDL turns clockwise on its y-down screen
  if (!draw.sprite) {
    m.Flush();
    m.FillBox(box, angle, draw.color);
    return;
  }
  Impl::Texture& t = m.TextureFor(draw.sprite->texture);
  if (!t.texture) {
    m.Flush();
    m.FillBox(box, angle, kMissingTexture);
    return;
  }
  // The sprite's rectangle counts from the texture's lower-left corner, SDL's from its top.
  const Rect& r = draw.sprite->rect;
  int x = static_cast<int>(std::lround(r.x)), w = static_cast<int>(std::lround(r.width));
  int h = static_cast<int>(std::lround(r.height));
  int y = t.height - static_cast<int>(std::lround(r.y)) - h;
  SDL_Rect src{x, y, w, h};
  int flip = (draw.flipX ? SDL_FLIP_HORIZONTAL : 0) | (draw.flipY ? SDL_FLIP_VERTICAL : 0);
  // Far beyond any screen, whole pixels would not fit an int: SDL's own path clips such a copy.
  constexpr float kFar = 1 << 24;
  bool representable = std::fabs(box.x) < kFar && std::fabs(box.y) < kFar && box.w < kFar && box.h < kFar;
  if (m.prescale && representable) {
    // Whole pixels, so that SDL copies the scaled texture one to one. A copy larger than the
    // screen (a sprite zoomed far in) is left to SDL rather than held in memory.
    SDL_Rect dst{static_cast<int>(std::lround(box.x)), static_cast<int>(std::lround(box.y)),
                 static_cast<int>(std::lround(box.w)), static_cast<int>(std::lround(box.h))};
    if (dst.w <= 0 || dst.h <= 0) return;
    const bool turning = angle != 0.0 || flip != 0;
    const bool replaces = t.opaque && !turning && Channel(draw.color.a) == 255;
    // An opaque copy that changes no colour comes from a copy in the target's own format.
    const bool native = m.savings && replaces && m.targetFormat != SDL_PIXELFORMAT_UNKNOWN && White(draw.color);
    SDL_Texture* source = t.texture;
    const SDL_Rect* from = &src;
    const bool fits = static_cast<long long>(dst.w) * dst.h <= static_cast<long long>(m.outW) * m.outH;
    // A rectangle drawn at its own size is copied from the texture itself: a copy of it scaled one
    // to one holds the same pixels (and a fill that grows would make one every frame).
    const bool ownSize = m.savings && !native && dst.w == src.w && dst.h == src.h;
    const bool inside = src.x >= 0 && src.y >= 0 && src.x + src.w <= t.width && src.y + src.h <= t.height;
    // An untinted translucent copy is blended here from its pixels cut into runs.
    const bool cut = kPixelAlphaAsSdl && m.savings && !turning && !t.opaque && Untinted(draw.color) && inside;
    const std::vector<Uint32>* nativePixels = nullptr;
    const RunPicture* runs = nullptr;
    if (fits && !ownSize) {
      if (const Impl::Scaled* scaled = m.ScaledFor(t, src, dst.w, dst.h, native, cut)) {
        source = scaled->texture, from = nullptr;
        if (native && !scaled->pixels.empty()) nativePixels = &scaled->pixels;
        runs = scaled->runs.get();
      }
    }
    if (m.clearPending && replaces && m.held.size() < kMaxHeldCopies) {
      m.held.push_back({source, from == nullptr, src, dst, draw.color, nativePixels});
      return;
    }
    m.Flush();
    if (nativePixels && m.CopyPixels(*nativePixels, dst)) return;
    if (m.savings && turning) {
      // Whole degrees, so that a sprite turning slowly, or many ants heading alike, share pictures.
      int degrees = static_cast<int>(std::lround(std::remainder(angle, 360.0)));
      if (degrees == -180) degrees = 180;
      angle = degrees;
      Impl::TurnedKey key{t.texture, src.x, src.y, src.w, src.h, dst.w, dst.h, degrees, flip};
      Impl::Turned* picture = nullptr;
      if (fits && (!from || ownSize) && (degrees != 0 || flip != 0)) picture = m.TurnedFor(key, source, from);
      if (picture) {
        if (picture->picture.empty()) return;
        SDL_Rect to{dst.x + picture->at.x, dst.y + picture->at.y, picture->at.w, picture->at.h};
        if (kPixelAlphaAsSdl && Untinted(draw.color) && m.BlendPicture(picture->picture, {0, 0, to.w, to.h}, to))
          return;
        if (SDL_Texture* texture = m.TextureOf(*picture)) {
          Impl::Tint(texture, draw.color);
          SDL_RenderCopy(m.renderer, texture, nullptr, &to);
          return;
        }
        // Without a texture of it, SDL turns the sprite itself.
      }
    }
    const Uint8 alpha = Channel(draw.color.a);
    if (m.savings && !turning && alpha < 255 && fits && inside && (ownSize || !from) && White(draw.color)) {
      if (const Impl::Faded* faded = m.FadedFor(t, src, dst.w, dst.h, alpha))
        if (m.BlendFaded(*faded, dst.w, dst)) return;
    }
    if (cut && ownSize) runs = m.RunsOf(t);
    if (cut && runs && (ownSize || !from) && m.BlendPicture(*runs, from ? src : SDL_Rect{0, 0, dst.w, dst.h}, dst))
      return;
    Impl::Tint(source, draw.color);
    Impl::Blend(source, t.opaque && angle == 0.0, draw.color);
    if (angle == 0.0 && flip == 0) SDL_RenderCopy(m.renderer, source, from, &dst);
    else SDL_RenderCopyEx(m.renderer, source, from, &dst, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
    return;
  }
  Impl::Tint(t.texture, draw.color);
  Impl::Blend(t.texture, t.opaque && angle == 0.0, draw.color);
  if (angle == 0.0 && flip == 0) SDL_RenderCopyF(m.renderer, t.texture, &src, &box);
  else SDL_RenderCopyExF(m.renderer, t.texture, &src, &box, angle, nullptr, static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderDevice::DrawPolyline(const PolylineDraw& draw) {
  Impl& m = *_impl;
  ENGINE_ASSERT(m.inFrame, "a draw outside BeginFrame and EndFrame");
  if (!m.renderer || draw.points.size() < 2) return;
  m.Flush();
  // Widths run along the length, measured in the renderer's pixels.
  const std::size_t n = draw.points.size();
  m.points.clear();
  m.widths.assign(n, 0.0f);
  float total = 0.0f;
  for (std::size_t i = 0; i < n; ++i) {
    m.points.push_back(m.ToSdl(draw.points[i]));
    if (i > 0) total += Vector2::Distance(draw.points[i - 1], draw.points[i]);
    m.widths[i] = total;
  }
  const float scale = (m.sx + m.sy) / 2.0f;
  for (std::size_t i = 0; i < n; ++i) {
    float t = total > 0.0f ? m.widths[i] / total : 0.0f;
    m.widths[i] = (draw.startWidth + (draw.endWidth - draw.startWidth) * t) * scale;
  }

  m.spans.clear();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    Point a = m.points[i], b = m.points[i + 1];
    float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0.0f)) continue;
    float nx = -dy / len, ny = dx / len;
    float ha = m.widths[i] / 2, hb = m.widths[i + 1] / 2;
    Point quad[4] = {{a.x + nx * ha, a.y + ny * ha},
                     {b.x + nx * hb, b.y + ny * hb},
                     {b.x - nx * hb, b.y - ny * hb},
                     {a.x - nx * ha, a.y - ny * ha}};
    AddConvex(quad, 4, m.outH, m.outW, m.spans);
  }
  for (std::size_t i = 1; i + 1 < n; ++i) AddDisc(m.points[i], m.widths[i] / 2, m.outH, m.outW, m.spans);
  if (m.spans.empty()) return;

  // One rectangle per run of covered pixels in a row, so no pixel is filled twice. The spans are
  // bucketed by row (the rows are few), then each row's handful sorted by where they start.
  m.rowStart.assign(static_cast<std::size_t>(m.outH) + 1, 0);
  for (const Span& sp : m.spans) ++m.rowStart[static_cast<std::size_t>(sp.row) + 1];
  for (std::size_t r = 1; r < m.rowStart.size(); ++r) m.rowStart[r] += m.rowStart[r - 1];
  m.byRow.resize(m.spans.size());
  for (const Span& sp : m.spans) m.byRow[static_cast<std::size_t>(m.rowStart[static_cast<std::size_t>(sp.row)]++)] = sp;
  m.rects.clear();
  for (std::size_t begin = 0; begin < m.byRow.size();) {
    std::size_t end = begin + 1;
    while (end < m.byRow.size() && m.byRow[end].row == m.byRow[begin].row) ++end;
    std::sort(m.byRow.begin() + static_cast<std::ptrdiff_t>(begin), m.byRow.begin() + static_cast<std::ptrdiff_t>(end),
              [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    Span run = m.byRow[begin];
    for (std::size_t i = begin + 1; i < end; ++i) {
      if (m.byRow[i].x0 <= run.x1) {
        run.x1 = std::max(run.x1, m.byRow[i].x1);
        continue;
      }
      m.rects.push_back({run.x0, run.row, run.x1 - run.x0, 1});
      run = m.byRow[i];
    }
    m.rects.push_back({run.x0, run.row, run.x1 - run.x0, 1});
    begin = end;
  }
  if (m.savings && Channel(draw.color.a) < 255 && m.BlendRows(draw.color)) return;
  m.SetDrawColor(draw.color);
  // The spans are in the drawable's pixels already.
  SDL_RenderFillRects(m.renderer, m.rects.data(), static_cast<int>(m.rects.size()));
}

void SdlRenderDevice::DrawText(const TextDraw& draw) {
  Impl& m = *_impl;
  ENGINE_ASSERT(m.inFrame, "a draw outside BeginFrame and EndFrame");
  if (!m.renderer || !m.ttf || m.fontMissing || draw.text.empty()) return;
  m.Flush();
  float pixels = draw.lineHeight * m.sy;
  if (!(pixels >= 1.0f) || !std::isfinite(pixels)) return;
  int points = m.PointsFor(pixels);
  if (points == 0) return;
  const Impl::Text* t = m.TextFor(draw.text, points, draw.alignment);
  if (!t) return;
  Point c = m.ToSdl(draw.center);
  float w = static_cast<float>(t->width);
  float left = draw.alignment == TextAlignment::Left    ? c.x
               : draw.alignment == TextAlignment::Right ? c.x - w
                                                        : c.x - w / 2;
  SDL_FRect box{left, c.y - static_cast<float>(t->height) / 2, w, static_cast<float>(t->height)};
  // Whole pixels, at least one for any outline asked for, and never wider than the line is high.
  float outlinePixels = draw.outlineWidth * m.sy;
  int outline = outlinePixels > 0.0f && std::isfinite(outlinePixels)
                    ? std::clamp(static_cast<int>(std::lround(outlinePixels)), 1, points)
                    : 0;
  if (outline > 0) {
    // The outline's picture is the fill's grown on every side; centred on the fill it lies under
    // every glyph's edge.
    if (const Impl::Text* edge = m.TextFor(draw.text, points, draw.alignment, outline)) {
      float grownX = static_cast<float>(edge->width - t->width) / 2;
      float grownY = static_cast<float>(edge->height - t->height) / 2;
      SDL_FRect under{box.x - grownX, box.y - grownY, static_cast<float>(edge->width),
                      static_cast<float>(edge->height)};
      Impl::Tint(edge->texture, draw.outlineColor);
      SDL_RenderCopyF(m.renderer, edge->texture, nullptr, &under);
    }
  }
  Impl::Tint(t->texture, draw.color);
  SDL_RenderCopyF(m.renderer, t->texture, nullptr, &box);
}

void SdlRenderDevice::EndFrame() {
  Impl& m = *_impl;
  ENGINE_ASSERT(m.inFrame, "EndFrame without BeginFrame");
  m.inFrame = false;
  if (!m.renderer) return;
  m.Flush();
  SDL_RenderPresent(m.renderer);
  m.presented = true;
  m.EvictUnused(m.texts);
  m.EvictUnused(m.scaled);
  for (auto it = m.faded.begin(); it != m.faded.end();)
    it = it->second.lastFrame == m.frame ? std::next(it) : m.faded.erase(it);
  if (m.frame % 16 == 0) m.EvictTurned();
}

bool SdlRenderDevice::SaveScreenshot(const std::filesystem::path& file) {
  Impl& m = *_impl;
  if (!m.renderer || !m.presented) {
    Log::Error("No screenshot written to " + file.string() + ": no frame has been presented");
    return false;
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(m.renderer, &w, &h);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error("No screenshot written to " + file.string() + ": " + SDL_GetError());
    return false;
  }
  std::string error;
  std::vector<unsigned char> png;
  bool ok = SDL_RenderReadPixels(m.renderer, nullptr, SDL_PIXELFORMAT_RGBA32, surface->pixels, surface->pitch) == 0;
  if (!ok) error = SDL_GetError();
  ok = ok && EncodePng(surface, png, error) && WriteWhole(file, png, error);
  SDL_FreeSurface(surface);
  if (!ok) Log::Error("No screenshot written to " + file.string() + ": " + error);
  return ok;
}

}  // namespace engine
