// The parameter control: a column of sliders, check boxes, lists, pads, fields and a texture
// file list, painted off-screen and edited in place. Every edit is reported to the parent with
// WM_HSCROLL (code 5 while changing, 8 when done); the parent reads the values back.
#pragma once

#include "ui/controls/MultiControlDraw.h"
#include "ui/controls/MultiControlModel.h"
#include "platform/fw/CGdiObject.h"
#include "platform/base/CSize.h"
#include "platform/fw/CWnd.h"

#include <functional>
#include <vector>

class CDC;
class CISImageEx;

class CMultiControl : public CWnd, public CMultiControlModel {
    DECLARE_DYNCREATE(CMultiControl)

public:
    CMultiControl();
    ~CMultiControl() override;

    BOOL Create(const RECT& rect, CWnd* parent);
    void SetActive(int flag);
    int ForwardMouseWheel(UINT flags, short delta, POINT screen);
    BOOL PreTranslateMessage(MSG* msg) override;
    void NotifyParent(int code);
    // Ends an editor open in place over an item, or a number typed into a slider's box, as Enter
    // would, its result reported before this returns; FALSE when there was none.
    bool FinishOpenEditor();

    // Painting.
    void PaintItems(CDC* dc, const RECT& client);
    static COLORREF MixColors(COLORREF a, COLORREF b, double t) { return MultiControlDraw::MixColors(a, b, t); }
    static void FillGradient(CDC* dc, const RECT& rect, COLORREF a, COLORREF b, BOOL horizontal);
    static void DrawRoundBox(CDC* dc, const RECT& rect, COLORREF fill, COLORREF outline);
    void DrawCheckBox(int item, CDC* dc, const RECT& row, COLORREF frame);
    void DrawOptionBox(int item, int option, CDC* dc, const RECT& row, COLORREF frame, const char* text,
                       BOOL rowLook);
    void DrawInlineOptionBox(int item, int option, CDC* dc, const RECT& segment, COLORREF frame,
                             const char* text);
    static void DrawButton(const char* caption, CDC* dc, int x, int y, int width, int height, BOOL enabled,
                           BOOL pressed);
    RECT DrawSliderBar(int item, CDC* dc, int x, int y, int width, double value, double minimum,
                       double maximum, BOOL enabled, int style);
    // Returns whether a table was built.
    bool BuildHueTable(int width) { return m_hueTable.Build(width); }
    const MultiControlDraw::HueTable& HueTable() const { return m_hueTable; }

    // Fonts and files.
    void LoadFontList();
    static int CALLBACK FontEnumProc(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD type, LPARAM self);
    void DrawFileList(int item, CDC* dc, int x, int y, int width, int height, BOOL enabled, BOOL pressed);
    void DrawFileListRow(const CString& path, CDC* dc, int x, int y, int width, int height, BOOL enabled,
                         BOOL chosen);
    void DrawThumbnailRow(CDC* dc, const RECT& row, const CString& path, BOOL enabled);
    static void DrawDimmedImage(CDC* dc, POINT at, const CISImageEx& image);

    // The memory of the off-screen canvas of the running paint when dc is it, else an invalid view.
    static PixelView PixelsOf(CDC* dc);
    static void SetCanvas(HDC dc, const PixelView& view);
    // Runs fn on the pixels of area of whatever dc draws into.
    void EditArea(CDC* dc, const RECT& area, const std::function<void(const PixelView&)>& fn) const;

    // The last paint's duration in microseconds.
    double m_lastPaintMicroseconds = 0;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

    void HostNotify(int code) override { NotifyParent(code); }
    void HostRepaintNow() override;
    void HostRepaint() override;
    void HostSetFocus() override;
    void HostCapture() override;
    void HostReleaseCapture() override;
    void HostStartTimer() override;
    void HostKillTimer() override;
    RECT HostClientRect() const override;
    bool HostWindowEnabled() const override;
    bool HostCtrlDown() const override;
    bool HostIsShortcut(UINT vk, char ch) const override;
    void HostNotifyNow(int code) override;
    void HostOpenColorPopup(int item, const RECT& area) override;
    void HostOpenEdit(int item, const RECT& rect, const CString& text, bool numeric, bool multiLine) override;
    void HostOpenCombo(int item, const RECT& rect, const std::vector<CString>& texts, int value) override;
    void HostLoadFontList() override { LoadFontList(); }
    bool HostChooseFile(int mode, CString& path) override;
    std::vector<FolderEntry> HostListFolder(const CString& pattern) const override;
    bool HostFileExists(const CString& path) const override;
    void HostDeleteFile(const CString& path) const override;

private:
    void OnPaint();
    void PaintItem(CDC* dc, int i, const RECT& client);
    void PaintValueText(CDC* dc, int i, const MultiControlRow& row, bool disabled);
    void PaintPointPad(CDC* dc, int i, const MultiControlRow& row, bool disabled);
    void PaintColorPad(CDC* dc, int i, const MultiControlRow& row, bool disabled);
    void PaintChoiceBox(CDC* dc, int i, const MultiControlRow& row, bool disabled, const CString& text,
                        bool greyArrow);
    void PaintStrip(CDC* dc, const RECT& client);
    void PaintSelectionButton(CDC* dc, int i, const MultiControlRow& row);
    void PaintLinkArrow(CDC* dc, const RECT& client);

    HBITMAP m_canvasBitmap = nullptr;
    BYTE* m_canvasBits = nullptr;
    CSize m_canvasSize;
    struct PadPicture {
        int kind = -1;
        int width = 0;
        int x = 0, y = 0;
        bool enabled = false;
        std::vector<BYTE> pixels;  // width x width canvas pixels
    };
    PadPicture m_padPictures[kSlotCount];
    CFont m_font;
    CFont m_listFont;
    MultiControlDraw::HueTable m_hueTable;
};
