// CLayer: shared state of the effect layers, their archive form, icons and colour helpers.
#include "effects/CLayer.h"

#include "platform/userdata/CUserData.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"

#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

// Implements what the effect layers share: parameters, curve points, an optional 256-byte table,
// an owned picture, a preview, the icon and the archive record. The virtual operations are empty
// here, so a layer class overrides just those it needs. Serialize handles the common record and
// then calls SerializeExtra, so a derived class's own data follows it in the stream. The free
// functions convert between RGB and a luma and chroma form, and look up files and program folder
// items.
constexpr BYTE kMissingIconGrey = 64;
constexpr int kResizeMethod = kResampleTwoPass;
constexpr int kLayerPluginType = kLayerPlugin;

// Copies w x h RGB pixels of a 24-bit image whose size is already w x h.
void CopyIconPixels(const CISImageEx& image, BYTE* rgb, int width, int height)
{
    std::memcpy(rgb, image.GetPixels(), size_t(width) * size_t(height) * 3);
}

}  // namespace

CLayer::CLayer() = default;

CLayer::~CLayer() = default;

void CLayer::SerializeExtra(CArchive&) {}

int CLayer::Apply(CQuickBitmap&, double) { return 0; }

int CLayer::ApplyOverBase(CQuickBitmap&, CQuickBitmap&, double) { return 0; }

int CLayer::OnParameterButton(int, int) { return 0; }

int CLayer::OnParametersChanged() { return 0; }

void CLayer::LoadPlugin(const char*) {}

int CLayer::AddParameter(int position, const char* name, double value, double min, double max,
                         int kind, double extra)
{
    return m_parameters.Add(position, name, value, min, max, kind, extra);
}

void CLayer::AddCurvePoint(double x, double y) { m_curvePoints.push_back({x, y}); }

void CLayer::RemoveCurvePoints() { m_curvePoints.clear(); }

void CLayer::GetCurvePoint(int index, double& x, double& y) const
{
    // An index out of range leaves x and y as the caller had them, so they need a value
    // beforehand.
    if (index < 0 || index >= GetCurvePointCount())
        return;
    x = m_curvePoints[size_t(index)].x;
    y = m_curvePoints[size_t(index)].y;
}

BYTE* CLayer::AllocImageBuffer(int width, int height, int channels)
{
    // The old picture goes first and its sizes are zeroed with it, so a refused size or a failed
    // allocation leaves an empty image, not sizes without a buffer.
    m_image.reset();
    ImageWidth = ImageHeight = ImageChannels = 0;
    if (width <= 0 || height <= 0 || channels <= 0)
        return nullptr;
    BYTE* buffer = new (std::nothrow) BYTE[size_t(width) * size_t(height) * size_t(channels)];
    if (!buffer)
        AfxThrowMemoryException();
    m_image.reset(buffer);
    ImageWidth = width;
    ImageHeight = height;
    ImageChannels = channels;
    return buffer;
}

BYTE* CLayer::CreateTable()
{
    // An existing table is returned with its contents; a new one starts zeroed. The layer keeps
    // ownership.
    if (!m_table)
        m_table = std::make_unique<BYTE[]>(kLayerTableSize);
    return m_table.get();
}

void CLayer::SetPreview(const CQuickBitmap& bitmap)
{
    if (!bitmap.IsValid())
        return;
    m_preview.FromRGBAFit(bitmap.GetBits(), bitmap.GetWidth(), bitmap.GetHeight(),
                          kLayerPreviewBox, kLayerPreviewBox);
}

void CLayer::GetIcon(BYTE* rgb, int width, int height)
{
    if (!rgb || width <= 0 || height <= 0)
        return;
    // The file is read only while no icon is held, so a picture that a derived class puts into
    // m_icon, as CLayerColorMatch does, takes its place.
    if (m_icon.IsEmpty()) {
        CString path = ProgramFolderItem("Modules");
        path += kPathSeparator;
        path += Key;
        path += ".png";
        if (m_icon.LoadFile(path, kFileTypeNone, 0) != kImageOk || m_icon.IsEmpty()) {
            m_icon.Free();
            std::memset(rgb, kMissingIconGrey, size_t(width) * size_t(height) * 3);
            return;
        }
    }
    if (m_icon.BitsPerPixel != 24 && m_icon.ConvertTo24Bit() != kImageOk) {
        std::memset(rgb, kMissingIconGrey, size_t(width) * size_t(height) * 3);
        return;
    }
    if (int(m_icon.Width) != width || int(m_icon.Height) != height) {
        // The held icon itself is resized, so a request for another size starts from this result.
        // The size is checked again because the copy below reads exactly width x height x 3 bytes.
        if (m_icon.Resize(SIZE{LONG(width), LONG(height)}, kResizeMethod, 0) != kImageOk ||
            int(m_icon.Width) != width || int(m_icon.Height) != height) {
            std::memset(rgb, kMissingIconGrey, size_t(width) * size_t(height) * 3);
            return;
        }
    }
    CopyIconPixels(m_icon, rgb, width, height);
}

CString CLayer::GetFilePath() const
{
    if (FileSubfolder.IsEmpty())
        return FileSubfolder;
    return ProgramFolderItem(FileSubfolder);
}

// Reads and writes the record in the same order; a load takes the parameter list over only
// once it was read whole, the other fields as they arrive.
void CLayer::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << Type;
        for (double r : Reserved)
            ar << r;
        ar << ReservedInt << Opacity << Blend << Visible << Clip << Id << SwatchColor << MainFlag;
        m_parameters.Serialize(ar);
        // Tells the loader whether a table and curve points follow; the points of a layer without
        // a table are not stored.
        ar << int(m_table ? 1 : 0);
        if (m_table) {
            ar.Write(m_table.get(), kLayerTableSize);
            ar << int(m_curvePoints.size());
            for (const CurvePoint& p : m_curvePoints)
                ar << p.x << p.y;
        }
        if (Type == kLayerPluginType)
            ar << PluginId;
        // Loading reads this zero and drops it; both sides need it, or SerializeExtra would start
        // at the wrong place.
        ar << int(0);
    } else {
        ar >> Type;
        for (double& r : Reserved)
            ar >> r;
        ar >> ReservedInt >> Opacity >> Blend >> Visible >> Clip >> Id >> SwatchColor >> MainFlag;
        m_parameters.Serialize(ar);
        int hasTable = 0;
        ar >> hasTable;
        // Old points go even when the record has no table, whereas an existing table then stays as
        // it is.
        RemoveCurvePoints();
        if (hasTable) {
            // Read into a local buffer, so that a short read throws before the layer's own table
            // changes.
            BYTE table[kLayerTableSize];
            if (ar.Read(table, kLayerTableSize) != kLayerTableSize)
                AfxThrowArchiveException(CArchiveException::endOfFile);
            std::memcpy(CreateTable(), table, kLayerTableSize);
            int count = 0;
            ar >> count;
            if (count < 0)
                AfxThrowArchiveException(CArchiveException::badIndex);
            for (int i = 0; i < count; ++i) {
                CurvePoint p{};
                ar >> p.x >> p.y;
                m_curvePoints.push_back(p);
            }
        }
        if (Type == kLayerPluginType)
            ar >> PluginId;
        int reserved = 0;
        ar >> reserved;
    }
    SerializeExtra(ar);
}

int FileExists(const char* path)
{
    std::error_code error;
    return path && *path && std::filesystem::exists(std::filesystem::path(path), error) ? 1 : 0;
}

void RgbToYCbCr(double& r, double& g, double& b)
{
    // The luma weights add up to 1 and those of each chroma line to 0, so grey 100, 100, 100
    // becomes 100, 127.5, 127.5.
    const double y = 0.2989 * r + 0.5866 * g + 0.1145 * b;
    const double cb = 0.5 * b - (0.16874 * r + 0.33126 * g) + 127.5;
    const double cr = 0.5 * r - 0.41869 * g - 0.08131 * b + 127.5;
    r = y;
    g = cb;
    b = cr;
}

namespace {

double LimitChannel(double v)
{
    // NaN fails both comparisons below and would pass through, so it is caught first.
    if (std::isnan(v))
        return 0.0;
    return v < 0.0 ? 0.0 : v > 255.0 ? 255.0 : v;
}

}  // namespace

void YCbCrToRgb(double& y, double& cb, double& cr)
{
    // All three results are computed before the arguments are overwritten; y, cb and cr leave as
    // red, green and blue.
    const double r = y + 1.4022 * (cr - 127.5);
    const double g = y - 0.34414 * (cb - 127.5) - 0.71414 * (cr - 127.5);
    const double b = y + 1.772 * (cb - 127.5);
    y = LimitChannel(r);
    cb = LimitChannel(g);
    cr = LimitChannel(b);
}

CString ProgramFolderItem(const char* name)
{
    CUserData data("ZELIM6", 100);
    return data.GetProgramFolderPath(name);
}
