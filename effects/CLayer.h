// The base of every effect layer: identity, parameters, stacking attributes, archive form.
#pragma once

#include "params/CGraphParameter.h"
#include "image/CISImageEx.h"
#include "image/CQuickBitmap.h"
#include "platform/base/CString.h"

#include <memory>
#include <vector>

class CArchive;

// Layer types of the factory; stored in projects and presets.
enum LayerType : int {
    kLayerToneMapped = 0,
    kLayerInputFile = 1,
    kLayerTextureFile = 15,
    kLayerBuiltInCount = 28,  // types 0 to 27
    kLayerPlugin = 0xFFFFFF,
    kLayerEmptySlot = -1,
};

// Blend modes of a layer onto the composite below; stored in projects and presets.
enum BlendMode : int {
    kBlendNormal = 0,
    kBlendMultiply,
    kBlendScreen,
    kBlendOverlay,
    kBlendDarken,
    kBlendLighten,
    kBlendSoftLight,
    kBlendHardLight,
    kBlendDifference,
    kBlendColorDodge,
    kBlendColorBurn,
    kBlendLinearDodge,
    kBlendLinearBurn,
    kBlendLinearLight,
    kBlendVividLight,
    kBlendPinLight,
    kBlendReflect,
    kBlendGlow,
    kBlendHue,
    kBlendSaturation,
    kBlendColor,
    kBlendLuminosity,
    kBlendNegation,
    kBlendExclusion,
    kBlendAdd,
    kBlendSubtract,
    kBlendMaskLayer,
    kBlendModeCount,
};

constexpr int kLayerTableSize = 256;
constexpr int kLayerPreviewBox = 500;

class CLayer {
public:
    CLayer();
    virtual ~CLayer();
    CLayer(const CLayer&) = delete;
    CLayer& operator=(const CLayer&) = delete;

    // Virtual operations; every layer class keeps this order.
    virtual void SerializeExtra(CArchive& ar);
    // scale: the bitmap's size over the full image's (at most 1.0).
    virtual int Apply(CQuickBitmap& bitmap, double scale);
    virtual int ApplyOverBase(CQuickBitmap& layer, CQuickBitmap& base, double scale);
    virtual int OnParameterButton(int item, int button);
    virtual int OnParametersChanged();
    virtual void LoadPlugin(const char* dllPath);

    // Parameters by position.
    int AddParameter(int position, const char* name, double value, double min, double max,
                     int kind, double extra);
    double GetParamValue(int position) const { return m_parameters.GetValue(position); }
    double GetParamExtra(int position) const { return m_parameters.GetExtra(position); }
    int IsParamAtMax(int position) const { return m_parameters.IsAtMax(position); }
    void SetParamValue(int position, double value) { m_parameters.SetValue(position, value); }
    void SetParamExtra(int position, double extra) { m_parameters.SetExtra(position, extra); }
    CString GetParamName(int position) const { return m_parameters.GetName(position); }
    CGraphParameter& GetParameters() { return m_parameters; }

    // Curve points of the curve layers.
    void AddCurvePoint(double x, double y);
    void RemoveCurvePoints();
    void GetCurvePoint(int index, double& x, double& y) const;
    int GetCurvePointCount() const { return (int)m_curvePoints.size(); }

    int IsMaskLayer() const { return Blend == kBlendMaskLayer; }
    BYTE* AllocImageBuffer(int width, int height, int channels);
    void SetPreview(const CQuickBitmap& bitmap);
    const CQuickBitmap& GetPreview() const { return m_preview; }
    void GetIcon(BYTE* rgb, int width, int height);
    CString GetFilePath() const;
    BYTE* GetTable() const { return m_table.get(); }
    // For the curve layers' constructors: a table of their own, archived from then on.
    BYTE* CreateTable();

    void Serialize(CArchive& ar);

    // Hue 0..360, lightness and saturation on the 0..360 scale, channels 0..255 (the hue
    // curve layers).
    static void RgbToHls(double r, double g, double b, double& hue, double& lightness,
                         double& saturation);
    static void HlsToRgb(double hue, double lightness, double saturation, double& r, double& g,
                         double& b);
    static double HueToRgb(double low, double high, double hue);

    CString Key;
    CString Name = "uninitialized";
    CString Description;
    CString PluginId;
    int Type = -1;
    int SourceFlag = 0;
    double Reserved[4] = {0.0, 0.0, 1.0, 1.0};
    int ReservedInt = 1;
    int Opacity = 100;
    int Blend = kBlendNormal;
    int Visible = 1;
    int Clip = 0;
    int PreviewKind = 1;
    int FramePreview = 0;
    int MainFlag = 0;
    int Id = -1;
    CString FileSubfolder;
    int SwatchColor = 0;
    int PanelRefresh = 0;

    // The layer's own image (a texture or reference picture): interleaved, top-down.
    BYTE* ImageBuffer() const { return m_image.get(); }
    int ImageWidth = 0;
    int ImageHeight = 0;
    int ImageChannels = 0;

protected:
    CISImageEx m_icon;

private:
    struct CurvePoint {
        double x;
        double y;
    };
    std::vector<CurvePoint> m_curvePoints;
    CGraphParameter m_parameters;
    std::unique_ptr<BYTE[]> m_table;
    std::unique_ptr<BYTE[]> m_image;
    CQuickBitmap m_preview;
};

// 1 when a file or folder exists at the path.
int FileExists(const char* path);

// Colour conversions in place, channels in 0 to 255.
void RgbToYCbCr(double& r, double& g, double& b);
void YCbCrToRgb(double& y, double& cb, double& cr);

// The program folder's item name (Modules, Plugins, ...), through the user-data paths.
CString ProgramFolderItem(const char* name);
