// libFuzzer target: the input is a GIF file, read by the picture layer's GIF
// reader. Besides the sanitizers' memory checks it holds the reader to its
// word: at most one box a file, every frame a 24-bit picture of the logical
// screen's size, and a frame turned twice the way it was.

#include "foundation/reporter.h"
#include "graphics/gif_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

class CountingReporter : public Reporter {
public:
    MsgAnswer Report(const std::string&, const std::string&, MsgButtons, MsgIcon) override
    {
        ++boxes;
        return MsgAnswer::Ok;
    }
    int boxes = 0;
};

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A large logical screen costs its whole size in every frame: such inputs only
    // slow the search down (a test holds the reader to its limit on frame memory).
    if (size >= 10 && long(data[6] | data[7] << 8) * long(data[8] | data[9] << 8) > (1L << 20))
        return -1;
    CountingReporter reporter;
    SBGGIF gif(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", reporter);
    if (reporter.boxes > 1)
        Fail("more than one box for one file");
    if (gif.IsValid() != !gif.Frames().empty() || gif.FileBytes() != size)
        Fail("the reader misstates what it read");
    for (const SGIFImage_Details& frame : gif.Frames())
        if (frame.bitmap.size() != gif.GetSize() || frame.bitmap.format() != QImage::Format_BGR888 ||
            frame.header.width != gif.GetSize().width() || frame.header.height != gif.GetSize().height())
            Fail("a frame is not a 24-bit picture of the logical screen");
    if (!gif.IsValid()) {
        if (reporter.boxes != 1)
            Fail("a file without frames is refused without a word");
        return 0;
    }
    const QImage first = gif.FirstFrame()->bitmap.copy();
    gif.FlipVertical();
    gif.FlipHorizontal();
    gif.FlipHorizontal();
    gif.FlipVertical();
    if (gif.FirstFrame()->bitmap != first)
        Fail("turning a frame there and back changes it");
    if (gif.IsAnimation() && gif.Frames().size() < 2)
        Fail("an animation of one frame");
    if (gif.CurrentDelay() != gif.FirstFrame()->delay)
        Fail("the current delay is not the first frame's");
    return 0;
}
