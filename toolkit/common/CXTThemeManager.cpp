// The classic theme manager, its factories and their hosts.
#include "CXTThemeManager.h"

#include "XTPGlobals.h"

#include <vector>

IMPLEMENT_DYNCREATE(CXTThemeManagerStyleFactory, CObject)

namespace {

// Unlinks item from an intrusive list threaded through next.
template <class T>
void Unlink(T*& head, T* item, T* T::*next)
{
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
    CProcessLocal<CXTThemeManager>* local = XTPGetGlobals().themeManager;
    CXTThemeManager* manager = nullptr;
    try {
        manager = local ? local->GetData() : nullptr;
    } catch (CException* e) {
        e->Delete();
    }
    if (!manager)
        AfxThrowInvalidArgException();
    return manager;
}

CXTThemeManager::~CXTThemeManager()
{
    m_pFactoryList = nullptr;   // the factories go below; none has to unlink from us
    std::vector<CXTThemeManagerStyleFactory*> factories;
    for (POSITION pos = m_mapFactories.GetStartPosition(); pos;) {
        CRuntimeClass* cls;
        CXTThemeManagerStyleFactory* factory;
        m_mapFactories.GetNextAssoc(pos, cls, factory);
        factories.push_back(factory);
    }
    m_mapFactories.RemoveAll();
    for (CXTThemeManagerStyleFactory* factory : factories)
        delete factory;
}

CXTThemeManagerStyleFactory* CXTThemeManager::GetDefaultFactory(CRuntimeClass* factoryClass)
{
    CXTThemeManagerStyleFactory* factory = nullptr;
    if (m_mapFactories.Lookup(factoryClass, factory))
        return factory;
    if (!factoryClass || !factoryClass->IsDerivedFrom(RUNTIME_CLASS(CXTThemeManagerStyleFactory)))
        AfxThrowInvalidArgException();
    factory = static_cast<CXTThemeManagerStyleFactory*>(factoryClass->CreateObject());
    if (!factory)
        AfxThrowMemoryException();
    m_mapFactories.SetAt(factoryClass, factory);
    return factory;
}

CXTThemeManagerStyleFactory::CXTThemeManagerStyleFactory()
{
    CXTThemeManager* manager = CXTThemeManager::Instance();
    m_pNextFactory = manager->m_pFactoryList;
    manager->m_pFactoryList = this;
}

CXTThemeManagerStyleFactory::~CXTThemeManagerStyleFactory()
{
    delete m_pTheme;
    m_pTheme = nullptr;
    if (CProcessLocal<CXTThemeManager>* local = XTPGetGlobals().themeManager;
        local && local->IsCreated())
        Unlink(local->GetData()->m_pFactoryList, this, &CXTThemeManagerStyleFactory::m_pNextFactory);
    // The hosts keep running without us; they must not reach back.
    for (CXTThemeManagerStyleHost* host = m_pFirstHost; host; host = host->m_pNextHost)
        if (host->m_pDefaultFactory == this)
            host->m_pDefaultFactory = nullptr;
    m_pFirstHost = nullptr;
}

void CXTThemeManagerStyleFactory::RefreshMetrics()
{
    if (m_pTheme)
        m_pTheme->RefreshMetrics();
}

CXTThemeManagerStyle* CXTThemeManagerStyleFactory::GetSafeTheme()
{
    if (!m_pTheme) {
        m_pTheme = CreateTheme(CXTThemeManager::Instance()->GetTheme());
        if (m_pTheme) {
            m_pTheme->m_pFactory = this;
            m_pTheme->RefreshMetrics();
        }
    }
    return m_pTheme;
}

CXTThemeManagerStyleHost::CXTThemeManagerStyleHost(CRuntimeClass* factoryClass)
    : m_pFactoryClass(factoryClass)
{
    m_pDefaultFactory = CXTThemeManager::Instance()->GetDefaultFactory(factoryClass);
    CXTThemeManagerStyleFactory* factory = GetSafeFactory();
    m_pNextHost = factory->m_pFirstHost;
    factory->m_pFirstHost = this;
}

CXTThemeManagerStyleHost::~CXTThemeManagerStyleHost()
{
    if (CXTThemeManagerStyleFactory* factory = GetSafeFactory())
        Unlink(factory->m_pFirstHost, this, &CXTThemeManagerStyleHost::m_pNextHost);
    if (m_bAutoDeleteCustomFactory)
        delete m_pCustomFactory;
}

CXTThemeManagerStyleFactory* CXTThemeManagerStyleHost::CreateFactory()
{
    return static_cast<CXTThemeManagerStyleFactory*>(m_pFactoryClass->CreateObject());
}
