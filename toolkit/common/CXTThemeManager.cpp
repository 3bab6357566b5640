// The classic theme manager, its factories and their hosts.
#include "toolkit/common/CXTThemeManager.h"

#include "toolkit/common/XTPGlobals.h"

#include <vector>

// Hands out theme objects to the controls that draw with them. A new host asks the manager for its
// class's default factory, which is made from the run-time class and kept in the map, and joins
// that factory's list; the theme itself is made at the first GetSafeTheme. Factories join the
// manager's list from their constructor. A dying host leaves its factory's list, and a dying
// factory clears the hosts' default pointers to it.
IMPLEMENT_DYNCREATE(CXTThemeManagerStyleFactory, CObject)

namespace {

// Unlinks item from an intrusive list threaded through next.
template <class T> void Unlink(T*& head, T* item, T* T::*next)
{
    // link points at the pointer that leads to the item, so the head needs no case of its own: in
    // A, B, C, removing B sets A's next to C. An absent item changes nothing.
    for (T** link = &head; *link; link = &((*link)->*next)) {
        if (*link == item) {
            *link = item->*next;
            item->*next = nullptr;
            return;
        }
    }
}

}  // namespace

CXTThemeManager* CXTThemeManager::Instance()
{
    return XTPProcessLocalInstance(XTPGetGlobals().themeManager);
}

CXTThemeManager::~CXTThemeManager()
{
    m_factoryList = nullptr;  // the factories go below; none has to unlink from us
    // Copied out and the map emptied before the first delete, so no factory's destructor runs
    // while the map is walked.
    std::vector<CXTThemeManagerStyleFactory*> factories;
    for (POSITION pos = m_factories.GetStartPosition(); pos;) {
        CRuntimeClass* cls;
        CXTThemeManagerStyleFactory* factory;
        m_factories.GetNextAssoc(pos, cls, factory);
        factories.push_back(factory);
    }
    m_factories.RemoveAll();
    for (CXTThemeManagerStyleFactory* factory : factories)
        delete factory;
}

CXTThemeManagerStyleFactory* CXTThemeManager::GetDefaultFactory(CRuntimeClass* factoryClass)
{
    CXTThemeManagerStyleFactory* factory = nullptr;
    if (m_factories.Lookup(factoryClass, factory))
        return factory;
    if (!factoryClass || !factoryClass->IsDerivedFrom(RUNTIME_CLASS(CXTThemeManagerStyleFactory)))
        AfxThrowInvalidArgException();
    factory = static_cast<CXTThemeManagerStyleFactory*>(factoryClass->CreateObject());
    if (!factory)
        AfxThrowMemoryException();
    m_factories.SetAt(factoryClass, factory);
    return factory;
}

CXTThemeManagerStyleFactory::CXTThemeManagerStyleFactory()
{
    CXTThemeManager* manager = CXTThemeManager::Instance();
    m_nextFactory = manager->m_factoryList;
    manager->m_factoryList = this;
}

CXTThemeManagerStyleFactory::~CXTThemeManagerStyleFactory()
{
    delete m_currentTheme;
    m_currentTheme = nullptr;
    if (CProcessLocal<CXTThemeManager>* local = XTPGetGlobals().themeManager;
        local && local->IsCreated())
        Unlink(local->GetData()->m_factoryList, this, &CXTThemeManagerStyleFactory::m_nextFactory);
    // The hosts keep running without us; they must not reach back.
    for (CXTThemeManagerStyleHost* host = m_firstHost; host; host = host->m_nextHost)
        if (host->m_defaultFactory == this)
            host->m_defaultFactory = nullptr;
    m_firstHost = nullptr;
}

void CXTThemeManagerStyleFactory::RefreshMetrics()
{
    if (m_currentTheme)
        m_currentTheme->RefreshMetrics();
}

CXTThemeManagerStyle* CXTThemeManagerStyleFactory::GetSafeTheme()
{
    if (!m_currentTheme) {
        // The number is read only here; a later change of it does not touch a theme already made.
        // A null result is returned as it is, and the next call tries again.
        m_currentTheme = CreateTheme(CXTThemeManager::Instance()->GetTheme());
        if (m_currentTheme) {
            m_currentTheme->m_factory = this;
            m_currentTheme->RefreshMetrics();
        }
    }
    return m_currentTheme;
}

CXTThemeManagerStyleHost::CXTThemeManagerStyleHost(CRuntimeClass* factoryClass)
    : m_factoryClass(factoryClass)
{
    m_defaultFactory = CXTThemeManager::Instance()->GetDefaultFactory(factoryClass);
    CXTThemeManagerStyleFactory* factory = GetSafeFactory();
    m_nextHost = factory->m_firstHost;
    factory->m_firstHost = this;
}

CXTThemeManagerStyleHost::~CXTThemeManagerStyleHost()
{
    // Null when the default factory went first and cleared the pointer; no list is left to leave
    // then.
    if (CXTThemeManagerStyleFactory* factory = GetSafeFactory())
        Unlink(factory->m_firstHost, this, &CXTThemeManagerStyleHost::m_nextHost);
    if (m_ownsCustomFactory)
        delete m_customFactory;
}

CXTThemeManagerStyleFactory* CXTThemeManagerStyleHost::CreateFactory()
{
    // This one is not entered in the manager's map, so the manager's destructor does not delete
    // it.
    return static_cast<CXTThemeManagerStyleFactory*>(m_factoryClass->CreateObject());
}
