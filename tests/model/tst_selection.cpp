#include "gitransition.h"
#include "gstate.h"
#include "gtransition.h"
#include "machine.h"
#include "projectwindowdouble.h"
#include "selection.h"

#include <QtTest>

namespace {

GState* addState(Machine& m, double x, double y)
{
    return m.newState("S", QString(), m.firstFreeCode(), nullptr, x, y, 40, 1.0, QPen(), false,
                      false, {}, {});
}

GTransition* link(GState* from, GState* to, double ex, double ey)
{
    auto* t = new GTransition(from, to, nullptr, from->xpos, from->ypos, 0, 0, 0, 0, ex, ey,
                              QString(), false);
    t->straighten();
    from->attachTransition(nullptr, t, false);
    return t;
}

} // namespace

class TstSelection : public QObject
{
    Q_OBJECT

private slots:
    void selectingTwiceListsTwice();
    void nullObjectsAreIgnored();
    void deselectAllClearsEveryFlag();
    void moveTakesStatesAndLooseTransitions();
    void aStateListedTwiceMovesTwice();
};

void TstSelection::selectingTwiceListsTwice()
{
    Machine m;
    GState* s = addState(m, 0, 0);
    GTransition* t = link(s, s, 0, 0);
    Selection sel;
    sel.selectState(s, true);
    sel.selectState(s, true);
    sel.selectTransition(t, true);
    sel.selectTransition(t, true);
    QCOMPARE(sel.selectedStates().size(), 2);
    QCOMPARE(sel.selectedTransitions().size(), 2);
    QVERIFY(s->selected && t->selected);
    sel.selectState(s, false);
    sel.selectTransition(t, false);
    QVERIFY(sel.selectedStates().isEmpty());
    QVERIFY(sel.selectedTransitions().isEmpty());
    QVERIFY(!s->selected && !t->selected);
}

void TstSelection::nullObjectsAreIgnored()
{
    Selection sel;
    sel.selectState(nullptr, true);
    sel.selectTransition(nullptr, true);
    sel.deselectAll(nullptr);
    QVERIFY(sel.selectedStates().isEmpty());
    QVERIFY(sel.selectedTransitions().isEmpty());
    sel.move(1, 1, nullptr, nullptr);
}

void TstSelection::deselectAllClearsEveryFlag()
{
    Machine m;
    GState* a = addState(m, 100, 100);
    GState* b = addState(m, 300, 100);
    GTransition* ab = link(a, b, 260, 100);
    GTransition* loose = link(m.phantomState, nullptr, 400, 400);
    m.deleteState(b);
    Selection sel;
    sel.selectState(a, true);
    b->selected = true;
    ab->selected = true;
    sel.selectTransition(loose, true);
    m.initialTransition->selected = true;
    sel.deselectAll(&m);
    QVERIFY(!a->selected && !b->selected && !ab->selected && !loose->selected);
    QVERIFY(!m.initialTransition->selected);
    QVERIFY(!sel.initialArrowSelected());
    QVERIFY(sel.selectedStates().isEmpty() && sel.selectedTransitions().isEmpty());
}

void TstSelection::moveTakesStatesAndLooseTransitions()
{
    Machine m;
    GState* a = addState(m, 100, 100);
    GState* b = addState(m, 300, 100);
    GTransition* ab = link(a, b, 260, 100);
    GTransition* looseSelected = link(m.phantomState, nullptr, 400, 400);
    GTransition* looseOther = link(m.phantomState, nullptr, 500, 500);
    GTransition* intoA = link(m.phantomState, a, 60, 100);
    Selection sel;
    sel.selectState(a, true);
    sel.selectState(b, true);
    sel.selectTransition(ab, true);
    sel.selectTransition(looseSelected, true);
    intoA->selected = false;
    ProjectWindowDouble window;

    const double abC1x = ab->c1x;
    const double looseX = looseSelected->endx;
    sel.move(10, 20, &window, &m);
    QVERIFY(window.groupMove);
    QCOMPARE(QPointF(a->xpos, a->ypos), QPointF(110, 120));
    QCOMPARE(QPointF(b->xpos, b->ypos), QPointF(310, 120));
    // Both ends moved, so the transition moved as a whole.
    QCOMPARE(QPointF(ab->xpos, ab->ypos), QPointF(110, 120));
    QCOMPARE(QPointF(ab->endx, ab->endy), QPointF(270, 120));
    QVERIFY(std::fabs(ab->c1x - (abC1x + 10)) < 1e-9);
    QCOMPARE(looseSelected->endx, looseX + 10);
    QCOMPARE(looseOther->endx, 500.0);
    // A placeholder transition into a moved state follows with its end only.
    QCOMPARE(QPointF(intoA->endx, intoA->endy), QPointF(70, 120));
    QCOMPARE(QPointF(intoA->xpos, intoA->ypos), QPointF(0, 0));
    QCOMPARE(QPointF(m.initialTransition->endx, m.initialTransition->endy), QPointF(70, 120));
}

void TstSelection::aStateListedTwiceMovesTwice()
{
    Machine m;
    GState* a = addState(m, 100, 100);
    Selection sel;
    sel.selectState(a, true);
    sel.selectState(a, true);
    sel.move(5, 0, nullptr, &m);
    QCOMPARE(a->xpos, 110.0);
}

QTEST_MAIN(TstSelection)
#include "tst_selection.moc"
