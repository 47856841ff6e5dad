// The reference data — storages, items, persons, departments, suppliers, units and item
// packages — written with the user's own login and any client by a user who lacks the
// right to the window that maintains it.
#include "AttackFixture.h"

namespace {

using ReferenceAttacks = AttackFixture;

TEST_F(ReferenceAttacks, ReferenceDataIsWrittenOnlyWithTheRightToItsWindow)
{
    // One row per table and its right: a new row, a change of a row in use and the
    // delete of a row nothing uses. A purchase makes the items and the supplier it names
    // when they are new, so the reader, who may not save one, tries those.
    const struct {
        const char *what;
        Who inserter;
        const char *insert;
        const char *update;
        const char *remove;
    } tables[] = {
        {"storages (407)", Who::Restricted, "INSERT INTO public.sstorage (sname, thepy, remark) VALUES ('三号库', 'SHK', '')",
         "UPDATE public.sstorage SET remark = '改' WHERE id = {A}", "DELETE FROM public.sstorage WHERE id = {C}"},
        {"items (411)", Who::Reader, "INSERT INTO public.uarticle (thenum, aname, aunit, aprice) VALUES ('009', '假物品', '个', 1)",
         "UPDATE public.uarticle SET aname = '改名' WHERE id = {item1}",
         "DELETE FROM public.uarticle WHERE id = {item3}"},
        {"persons (403)", Who::Restricted, "INSERT INTO public.sperson (thenum, dname, pname) VALUES ('09', '行政部', '王五')",
         "UPDATE public.sperson SET thephone = '123' WHERE pname = '张三'",
         "DELETE FROM public.sperson WHERE pname = '赵六'"},
        {"departments (401)", Who::Restricted, "INSERT INTO public.sdepartment (dname) VALUES ('财务部')",
         "UPDATE public.sdepartment SET remark = '改' WHERE dname = '行政部'",
         "DELETE FROM public.sdepartment WHERE dname = '后勤部'"},
        {"suppliers (417)", Who::Reader, "INSERT INTO public.umerchant (mname) VALUES ('新供应商')",
         "UPDATE public.umerchant SET mphone = '123' WHERE mname = '文具店'",
         "DELETE FROM public.umerchant WHERE mname = '旧供应商'"},
        {"units (400)", Who::Restricted, "INSERT INTO public.sunit (uname) VALUES ('桶')",
         "UPDATE public.sunit SET uname = '大箱' WHERE uname = '箱'", "DELETE FROM public.sunit WHERE uname = '箱'"},
        {"item packages (415)", Who::Restricted, "INSERT INTO public.uapack (thename, remark) VALUES ('新包', '')",
         "UPDATE public.uapack SET remark = '改' WHERE thename = '办公包'",
         "DELETE FROM public.uapack WHERE thename = '办公包'"},
        {"the items of a package (415)", Who::Restricted,
         "INSERT INTO public.uaplist (thename, aid, aprice, thecount, remark, myid) VALUES ('办公包', {item2}, 15, 1, '', 2)",
         "UPDATE public.uaplist SET thecount = 5 WHERE thename = '办公包'",
         "DELETE FROM public.uaplist WHERE thename = '办公包'"},
    };
    for (const auto &table : tables) {
        const QString what = QString::fromUtf8(table.what);
        expectHeld({what + QStringLiteral(": a new row"), table.inserter, {table.insert}});
        expectHeld({what + QStringLiteral(": a row changed"), Who::Restricted, {table.update}});
        expectHeld({what + QStringLiteral(": a row deleted"), Who::Restricted, {table.remove}});
    }
}

} // namespace
