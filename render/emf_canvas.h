#pragma once

#include "canvas.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// Canvas that records an enhanced metafile through libuemf, the way the
// platform's metafile canvas records drawing calls: pen, brush and font
// objects are created and selected when a call first needs them (and the ones
// they replace deleted), moves are MOVETOEX, lines LINETO, Béziers
// POLYBEZIERTO16 (POLYBEZIERTO when a coordinate needs more than 16 bits),
// ellipses ELLIPSE, rectangles RECTANGLE, fills paths filled with FILLPATH
// and text EXTTEXTOUTW. Logical units are pixels of the reference device, a
// screen of 96 pixels per inch. As for a metafile created without a frame, the
// header's bounds are those of everything drawn (the pen's half width
// included) and its frame is the same box in hundredths of a millimetre.
class EmfCanvas final : public Canvas {
public:
    EmfCanvas();
    ~EmfCanvas() override;
    EmfCanvas(const EmfCanvas&) = delete;
    EmfCanvas& operator=(const EmfCanvas&) = delete;

    // The reference device's size in pixels; drawing may go beyond it.
    static constexpr std::int32_t kDeviceWidth = 1920;
    static constexpr std::int32_t kDeviceHeight = 1080;
    std::int32_t Width() const override { return kDeviceWidth; }
    std::int32_t Height() const override { return kDeviceHeight; }

    void MoveTo(std::int32_t x, std::int32_t y) override;
    void LineTo(std::int32_t x, std::int32_t y) override;
    void PolyBezierTo(std::span<const CanvasPoint, 3> points) override;
    void Rectangle(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void Ellipse(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) override;
    void FillPath(std::span<const CanvasPoint> points) override;
    void TextOut(std::int32_t x, std::int32_t y, QStringView text) override;
    QSize TextExtent(QStringView text) override;

    // Ends the recording: the header, every record in order and the end
    // record, as the bytes of an EMF file. Empty when libuemf could not build
    // a record (out of memory). The canvas records nothing more afterwards.
    QByteArray Finish();

private:
    struct Box {
        std::int64_t left, top, right, bottom;
    };
    void Append(char* record);
    void SelectPen();
    void SelectBrush(TColor color, BrushStyle style);
    void SelectFont();
    // Replaces the object selected in slot by a new one (handle and record).
    void Replace(std::optional<std::uint32_t>& slot, std::uint32_t handle, char* creation);
    void Include(Box box, std::int64_t margin);
    std::int64_t HalfPen() const;

    std::vector<char*> records_;
    struct HandleTable; // libuemf's table of object handles
    std::unique_ptr<HandleTable> handles_;
    bool failed_ = false;
    bool finished_ = false;
    std::optional<Box> bounds_;

    struct PenKey {
        TColor color;
        std::int32_t width;
        bool operator==(const PenKey&) const = default;
    };
    struct BrushKey {
        TColor color;
        BrushStyle style;
        bool operator==(const BrushKey&) const = default;
    };
    std::optional<PenKey> pen_;
    std::optional<BrushKey> brush_;
    std::optional<CanvasFont> font_;
    std::optional<TColor> textColor_;
    std::optional<std::uint32_t> penHandle_, brushHandle_, fontHandle_;
    bool transparentText_ = false;
};
