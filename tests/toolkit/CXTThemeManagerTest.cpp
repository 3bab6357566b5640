// Classic theme factories: one per class, one theme shared by every host, refreshed once.
#include "toolkit/common/CXTThemeManager.h"

#include <gtest/gtest.h>

namespace themetest {

int g_refreshes = 0;
int g_themeNumber = -1;

class CTestTheme : public CXTThemeManagerStyle {
public:
    void RefreshMetrics() override { ++g_refreshes; }
};

class CTestFactory : public CXTThemeManagerStyleFactory {
    DECLARE_DYNCREATE(CTestFactory)
public:
    CXTThemeManagerStyle* CreateTheme(int number) override
    {
        g_themeNumber = number;
        return new CTestTheme;
    }
};
IMPLEMENT_DYNCREATE(CTestFactory, CXTThemeManagerStyleFactory)

}  // namespace themetest

using namespace themetest;

TEST(CXTThemeManagerTest, HostsShareOneThemeRefreshedOnce)
{
    CXTThemeManager* manager = CXTThemeManager::Instance();
    EXPECT_EQ(manager, CXTThemeManager::Instance());
    EXPECT_EQ(manager->GetTheme(), 0);
    g_refreshes = 0;
    CXTThemeManagerStyleHost first(RUNTIME_CLASS(CTestFactory));
    CXTThemeManagerStyleHost second(RUNTIME_CLASS(CTestFactory));
    EXPECT_EQ(first.GetSafeFactory(), second.GetSafeFactory());
    EXPECT_EQ(manager->GetDefaultFactory(RUNTIME_CLASS(CTestFactory)), first.GetSafeFactory());
    EXPECT_EQ(g_refreshes, 0);  // made on first demand
    CXTThemeManagerStyle* theme = first.GetSafeTheme();
    ASSERT_NE(theme, nullptr);
    EXPECT_EQ(second.GetSafeTheme(), theme);
    EXPECT_EQ(theme->m_factory, first.GetSafeFactory());
    EXPECT_EQ(g_refreshes, 1);
    EXPECT_EQ(g_themeNumber, 0);
    // Both hosts are in the factory's list, newest first; the factory is in the manager's.
    EXPECT_EQ(first.GetSafeFactory()->m_firstHost, &second);
    EXPECT_EQ(second.m_nextHost, &first);
    bool listed = false;
    for (auto* f = manager->m_factoryList; f; f = f->m_nextFactory)
        listed |= f == first.GetSafeFactory();
    EXPECT_TRUE(listed);
    first.GetSafeFactory()->RefreshMetrics();
    EXPECT_EQ(g_refreshes, 2);
    // The base factory makes no theme.
    CXTThemeManagerStyleHost plain(RUNTIME_CLASS(CXTThemeManagerStyleFactory));
    EXPECT_EQ(plain.GetSafeTheme(), nullptr);
}
