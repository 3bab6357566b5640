// The bar's accessibility object: its controls as menu items with names, states and places.
#include "toolkit/commandbars/CXTPCommandBar.h"

#include "toolkit/commandbars/CXTPControls.h"
#include "toolkit/commandbars/XTPCommandBarsInternal.h"
#include "toolkit/commandbars/controls/CXTPControl.h"

#include <oleacc.h>

#include <string>

namespace {

// {618736E0-3C3D-11CF-810C-00AA00389B71}
constexpr GUID kIidAccessible = {0x618736E0, 0x3C3D, 0x11CF,
                                 {0x81, 0x0C, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71}};
constexpr GUID kIidUnknown = {0x00000000, 0x0000, 0x0000,
                              {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr GUID kIidDispatch = {0x00020400, 0x0000, 0x0000,
                               {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
constexpr LONG kRoleMenuItem = 12;
// Every control is reported as focusable (0x100000) and selectable (0x200000), whether or not it
// is enabled.
constexpr LONG kStateFocusableSelectable = 0x300000;
// Selected (0x2) and focused (0x4) are added to the bits above, so the bar's selected control
// reports 0x300006.
constexpr LONG kStateSelectedFocused = 0x6;

using SysAllocStringFn = BSTR(WINAPI*)(const OLECHAR*);

// BSTRs come from oleaut32, looked up like the other optional functions.
BSTR AllocAccessibleString(const std::wstring& text)
{
    // The lookup runs once, on the first call. The library handle is never released, so the stored
    // function pointer stays valid until the program ends.
    static const SysAllocStringFn alloc = [] {
        HMODULE module = ::LoadLibraryA("oleaut32.dll");
        return module ? reinterpret_cast<SysAllocStringFn>(
                            reinterpret_cast<void*>(::GetProcAddress(module, "SysAllocString")))
                      : nullptr;
    }();
    // The caller owns the returned string and frees it with SysFreeString. The result is null when
    // the library or the function could not be found.
    return alloc ? alloc(text.c_str()) : nullptr;
}

}  // namespace

// One object serves the whole bar and its controls: the caller passes a child id with each query,
// and ControlOf turns it into a control. The object keeps no reference count of its own; AddRef
// and Release count the bar instead. GetAccessible creates it and ReleaseAccessible deletes it.
// Automation calls by name are not offered, so clients have to use the IAccessible methods
// directly.
class CXTPCommandBarAccessible : public IAccessible {
public:
    explicit CXTPCommandBarAccessible(CXTPCommandBar* bar) : m_bar(bar) {}
    virtual ~CXTPCommandBarAccessible() = default;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        // One pointer answers all three ids because IAccessible derives from IDispatch, which
        // derives from IUnknown.
        if (iid == kIidUnknown || iid == kIidDispatch || iid == kIidAccessible) {
            *out = static_cast<IAccessible*>(this);
            // The caller receives a counted reference, and it is the bar that this reference
            // holds.
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Counting goes to the bar's command target.
    ULONG STDMETHODCALLTYPE AddRef() override { return m_bar->ExternalAddRef(); }
    // Nothing is deleted here directly, even at a count of zero; the lifetime of this object
    // follows the bar.
    ULONG STDMETHODCALLTYPE Release() override { return m_bar->ExternalRelease(); }

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*,
                                     EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }

    // Success with a null parent tells the client that there is no parent object to walk to.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        if (parent)
            *parent = nullptr;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long*) override { return E_NOTIMPL; }
    // Controls have no accessibility objects of their own. The null child with S_OK tells the
    // client to keep asking this object, using the child id.
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch** child) override
    {
        if (child)
            *child = nullptr;
        return S_OK;
    }
    // Captions are held in the ANSI code page and leave as wide strings. Child 0, the bar itself,
    // has no control behind it and therefore gets E_NOTIMPL.
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        CXTPControl* control = ControlOf(child);
        if (!control || !name)
            return E_NOTIMPL;
        const CString caption = control->GetCaption();
        // The extra character keeps the buffer non-empty for an empty caption. A caption of 4
        // single-byte characters gets a buffer of 5, of which 4 are filled.
        std::wstring wide(caption.GetLength() + 1, L'\0');
        const int length = ::MultiByteToWideChar(CP_ACP, 0, caption, caption.GetLength(),
                                                 wide.data(), (int)wide.size());
        // The length was passed explicitly, so no terminator is counted. An empty caption makes
        // the conversion return 0, and the name becomes an empty string.
        wide.resize(length > 0 ? length : 0);
        *name = AllocAccessibleString(wide);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (!role)
            return E_POINTER;
        // The bar itself (child 0) keeps this empty variant and still returns S_OK; only positive
        // integer ids get the menu item role.
        role->vt = VT_EMPTY;
        if (child.vt == VT_I4 && child.lVal > 0) {
            role->vt = VT_I4;
            role->lVal = kRoleMenuItem;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        CXTPControl* control = ControlOf(child);
        if (!control || !state)
            return E_NOTIMPL;
        state->vt = VT_I4;
        state->lVal = kStateFocusableSelectable;
        // Child ids start at 1 and the selected index at 0, so child 3 is compared with index 2.
        // ControlOf has already refused ids below 1, so a selected index of -1 cannot match.
        if (child.lVal - 1 == m_bar->GetSelectedIndex())
            state->lVal |= kStateSelectedFocused;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR*, VARIANT, long*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR*) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT, BSTR*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accSelect(long, VARIANT) override { return E_NOTIMPL; }
    // Answers in screen coordinates. It needs a live window, because both the bar's own rectangle
    // and the offset of its controls come from the window.
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override
    {
        if (!left || !top || !width || !height || !m_bar->GetSafeHwnd())
            return E_NOTIMPL;
        CRect window;
        m_bar->GetWindowRect(&window);
        CRect rect = window;
        // Child 0 stands for the bar itself and takes the whole window rectangle; other ids must
        // lead to a control.
        if (!(child.vt == VT_I4 && child.lVal == 0)) {
            CXTPControl* control = ControlOf(child);
            if (!control)
                return E_NOTIMPL;
            rect = control->GetRect();
            // Control rectangles are relative to the bar. A control at left 10 in a window at
            // screen position 200 is reported at 210.
            rect.OffsetRect(window.left, window.top);
        }
        *left = rect.left;
        *top = rect.top;
        *width = rect.Width();
        *height = rect.Height();
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accHitTest(long, long, VARIANT*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

private:
    // Children are the controls, child id position + 1; none outside 1..count.
    CXTPControl* ControlOf(const VARIANT& child) const
    {
        // The id 0 and variants of another type end here, so the subtraction below cannot give a
        // negative index.
        if (child.vt != VT_I4 || child.lVal < 1)
            return nullptr;
        return m_bar->GetControl((int)child.lVal - 1);
    }

    // Not owned and not counted by this object; the bar has to outlive it, since the queries read
    // their answers through this pointer.
    CXTPCommandBar* m_bar;
};

// The object is made on the first request and reused afterwards. No reference is added for the
// caller, so one who wants to keep the pointer must call AddRef.
IAccessible* CXTPCommandBar::GetAccessible()
{
    if (!m_accessible)
        m_accessible = new CXTPCommandBarAccessible(this);
    // The member is a plain void pointer, so it has to be cast back to the exact class that was
    // stored before it can be converted to the interface.
    return static_cast<CXTPCommandBarAccessible*>(m_accessible);
}

void CXTPCommandBar::ReleaseAccessible()
{
    delete static_cast<CXTPCommandBarAccessible*>(m_accessible);
    // Cleared so that a second call does nothing and a later GetAccessible builds a new object
    // instead of returning the deleted one.
    m_accessible = nullptr;
}

// The object is wrapped into the message result that the accessibility client turns back into an
// interface pointer.
LRESULT CXTPCommandBar::OnGetObject(WPARAM wParam, LPARAM)
{
    return XTPLresultFromObject(kIidAccessible, wParam, GetAccessible());
}
