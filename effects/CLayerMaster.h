// The ordered stack of effect layers: factory, ids, editing, archive form and rendering.
#pragma once

#include "effects/CLayer.h"
#include "params/CUndo.h"

#include <memory>
#include <vector>

class CArchive;
class CQuickBitmap;
class IProgressSink;

// A constructor of a layer class for one of the built-in type numbers 2 to 27.
using LayerCreator = CLayer* (*)();
// Classes of the built-in effects register here; false for a number outside 2 to 27.
bool RegisterLayerClass(int type, LayerCreator create);
void UnregisterLayerClass(int type);
// The class registered for a type, or null.
LayerCreator RegisteredLayerClass(int type);

class CLayerMaster : public CUndo {
public:
    // Leave: a caller that commits the reset itself (render, then one snapshot) so the reset
    // stays a single undo step.
    enum class ResetSnapshot { Take, Leave };

    CLayerMaster();
    ~CLayerMaster() override;

    void InitMainLayer();
    int ResetLayers(ResetSnapshot snapshot = ResetSnapshot::Take);
    CLayer* CreateLayer(int type);
    CLayer* AddLayer(int type, int listRow, const char* pluginId);
    int DeleteLayer(int id);
    void RemoveAll();
    CLayer* FindLayer(int id) const;
    CLayer* GetLayer(int position) const;
    int GetCount() const { return (int)m_layers.size(); }
    int GetLayerTypeCount() const { return kLayerBuiltInCount; }
    int GetLayerTypeInfo(int type, BYTE* rgb, int width, int height, CString& name);
    void MoveLayerUp(int id);
    void MoveLayerDown(int id);
    void MoveLayer(int from, int to);
    int CanClipToLayerBelow(int id) const;
    int IsSourceLayer(int id) const;
    void SetSelectedLayer(int id) { m_selectedId = id; }

    int GetEditedPreviewKind() const;
    int IsEditedMaskLayer() const;
    int GetEditedFramePreview() const;
    void GetEditedLayerPreview(CQuickBitmap& bitmap) const;
    void ApplyEditedLayer(CQuickBitmap& bitmap, double scale);

    // Loading builds a new stack and takes it over only when the whole stack was read.
    void Serialize(CArchive& ar) override;

    // inputRgb: the 0 EV input, top-down 8-bit RGB, or null.
    void Render(const CQuickBitmap& toneMapped, const BYTE* inputRgb, int inputWidth,
                int inputHeight, CQuickBitmap& output, double scale, int makePreviews,
                IProgressSink* progress);
    void BlendLayer(int position, CLayer* layer, CQuickBitmap* layerImage,
                    CQuickBitmap& composite, double scale);
    int ApplyClippedLayers(int position, CQuickBitmap& target, double scale);

    static void RgbToHsl(double r, double g, double b, double& hue, double& lightness,
                         double& saturation);
    static double HueToComponent(double m1, double m2, double h);
    static void HslToRgb(double hue, double lightness, double saturation, double& r, double& g,
                         double& b);

    int NextId = 0;
    int EditedLayerId = -1;

private:
    // The stack emptied down to the main layer, without a snapshot.
    void ClearToMainLayer();
    void RenderLayers(const CQuickBitmap& toneMapped, const BYTE* inputRgb, int inputWidth,
                      int inputHeight, CQuickBitmap& output, double scale, int makePreviews,
                      IProgressSink* progress);
    CLayer* EditedLayer() const;
    int PositionOf(int id) const;

    std::vector<std::unique_ptr<CLayer>> m_layers;
    int m_selectedId = -1;
};

// The blend mode names the Effects pane lists, in mode order.
const char* BlendModeName(int mode);
