/*
 * Tests the listing of the running process's loaded modules and the window that shows them as a
 * tree. One helper finds a module by the start of its file name. Two helpers flatten a QTreeWidget
 * into an indented text outline, so a whole tree can be compared as one string. The first test
 * reads the live process. The second feeds a fixed module list to the window. The third checks
 * that the default window lists the live process and closes on Escape.
 */
#include <gtest/gtest.h>
#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTreeWidget>

#include "app/LoadedModules.h"
#include "app/PackageInfoWindow.h"

namespace lrf::app {
namespace {

// Returns the first module whose file name starts with prefix, or nullptr if none does. The
// pointer points into modules, so it stays valid only while that list lives.
const LoadedModule* moduleStartingWith(const QList<LoadedModule>& modules, const QString& prefix) {
    for (const LoadedModule& m : modules)
        if (m.fileName.startsWith(prefix))
            return &m;
    return nullptr;
}

void addOutline(const QTreeWidgetItem& item, int level, QString& out) {
    // Each level adds two spaces of indent. For example, a grandchild at level 2 gets four spaces
    // before its first-column text, followed by a newline.
    out += QString(level * 2, QLatin1Char(' ')) + item.text(0) + QLatin1Char('\n');
    for (int i = 0; i < item.childCount(); ++i) {
        // Null children are skipped rather than dereferenced, so a sparse item can't crash the
        // outline.
        if (const QTreeWidgetItem* child = item.child(i))
            addOutline(*child, level + 1, out);
    }
}

QString outline(const QTreeWidget* tree) {
    QString out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        if (const QTreeWidgetItem* item = tree->topLevelItem(i))
            addOutline(*item, 0, out);
    }
    return out;
}

TEST(LoadedModulesTest, ListsThisProgramFirstAndTheLibrariesEachModuleNeeds) {
    const QList<LoadedModule> modules = loadedModules();
    ASSERT_GE(modules.size(), 4);
    // The first entry must be this executable. The canonical path resolves symlinks, so it matches
    // the path the listing reports.
    EXPECT_EQ(modules[0].path, QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    EXPECT_EQ(modules[0].fileName, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    EXPECT_TRUE(modules[0].requiredLibraries.contains(QStringLiteral("libQt6Widgets.so.6")))
        << modules[0].requiredLibraries.join(' ').toStdString();

    // A prefix match is used because the installed file name can carry a fuller version than the
    // soname checked next.
    const LoadedModule* widgets = moduleStartingWith(modules, QStringLiteral("libQt6Widgets.so"));
    ASSERT_NE(widgets, nullptr);
    EXPECT_EQ(widgets->soname, QStringLiteral("libQt6Widgets.so.6"));
    EXPECT_TRUE(widgets->requiredLibraries.contains(QStringLiteral("libQt6Gui.so.6")));
    EXPECT_TRUE(QFileInfo(widgets->path).isAbsolute());
    EXPECT_TRUE(QFileInfo::exists(widgets->path));
    // Every module stands for a file; the kernel's helper object has none.
    for (const LoadedModule& m : modules) {
        EXPECT_TRUE(QFileInfo::exists(m.path)) << m.path.toStdString();
        EXPECT_FALSE(m.fileName.startsWith(QStringLiteral("linux-vdso")));
    }
}

TEST(PackageInfoWindowTest, OneRootPerModuleWithRequiresAndDescription) {
    const QList<LoadedModule> modules{
        {"/opt/lrf/bin/lrf-gui", "lrf-gui", "", {"libQt6Widgets.so.6", "libc.so.6"}},
        {"/usr/lib/libfoo.so.1.2", "libfoo.so.1.2", "libfoo.so.1", {"libc.so.6"}},
        {"/lib64/ld-linux-x86-64.so.2", "ld-linux-x86-64.so.2", "ld-linux-x86-64.so.2", {}},
    };
    // Built from the given list, so the tree doesn't depend on what the test process happens to
    // load.
    PackageInfoWindow window(modules);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Package Information"));
    // The tree as the user sees it, fully expanded, one item a line, indented by level.
    EXPECT_EQ(outline(window.tree()).toStdString(),
              "lrf-gui\n"
              "  Requires\n"
              "    libQt6Widgets.so.6\n"
              "    libc.so.6\n"
              "libfoo.so.1.2\n"
              "  Requires\n"
              "    libc.so.6\n"
              "  Description: libfoo.so.1\n"
              "ld-linux-x86-64.so.2\n"
              "  Description: ld-linux-x86-64.so.2\n");
}

TEST(PackageInfoWindowTest, ShowsThisProcessAndEscapeClosesIt) {
    PackageInfoWindow window;
    // The default constructor lists this process: one top-level item per module, with the program
    // itself first.
    EXPECT_EQ(window.tree()->topLevelItemCount(), loadedModules().size());
    EXPECT_EQ(window.tree()->topLevelItem(0)->text(0),
              QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    window.show();
    // Lets the show take effect before visibility is asserted.
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The key goes to the tree rather than the window, so the window must close even when Escape
    // reaches its child widget.
    QApplication::sendEvent(window.tree(), &escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
}

}  // namespace
}  // namespace lrf::app
