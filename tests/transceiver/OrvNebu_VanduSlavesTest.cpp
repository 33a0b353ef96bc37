// The four transceiver slave classes register the computed actions the slave class table
// describes: under its names, in its priority order, reading only registers it lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/OrvNebu_SlaveClassTable.h"
#include "params/OrvNebu_ParamChoiceAction.h"
#include "transceiver/OrvNebu_PllLineRateParamAction.h"
#include "transceiver/OrvNebu_VanduM3Qrc.h"
#include "transceiver/OrvNebu_VanduR2Qra.h"
#include "transceiver/OrvNebu_VanduR3Qra.h"
#include "transceiver/OrvNebu_VanduR3Qrb.h"

using namespace OrvRT;
using Table = OrvNebu_SlaveClassTable;

namespace {

// A slave of class V with choice actions of the given names, then the class's own actions.
template <class V>
struct Registered : V {
    // The class is built with handle 1 and slave ref {0, 2, 3}. `choices` owns each choice action,
    // and actions_ gets only its raw pointer. The class's own actions are then added through
    // addToActionsHashMap.
    explicit Registered(const std::set<std::string>& choiceNames)
        : V(1, ORV_SLAVE_REF{0, 2, 3}, ORV_CORE_INFO{{1, 0x44, 0, 0, 0}}, Orv_HashMapCStr{}) {
        for (const std::string& name : choiceNames) {
            choices.push_back(std::make_unique<OrvNebu_ParamChoiceAction>(name, 10002));
            OrvNebu_ParamAction::addActionToHashMap(this->actions_, choices.back().get());
        }
        this->addToActionsHashMap(1, this->actions_);
    }
    // actions_ can map several parameter names to one action, so its entries are collected by
    // pointer into a set. Counting entries instead would count an action once for each name it
    // answers to.
    size_t distinctActions() const {
        std::set<OrvNebu_ParamAction*> seen;
        for (const auto& entry : this->actions_) seen.insert(entry.second);
        return seen.size();
    }
    std::vector<std::unique_ptr<OrvNebu_ParamChoiceAction>> choices;
};

// Checks one slave class against its table row. Every action the table lists must be found under
// its first parameter name. It must carry exactly the listed parameter names and a priority given
// by its place in the list. It may read only the listed registers or a choice parameter name.
template <class V>
void expectAsTheTableSays(Table::SlaveClass slaveClass) {
    const auto& info = Table::info(slaveClass);
    SCOPED_TRACE(info.className);
    // Choice names that several actions share are merged here, so the slave gets one choice action
    // for each distinct name.
    std::set<std::string> choices;
    for (const auto& action : info.actions) {
        choices.insert(action.choiceParameters.begin(), action.choiceParameters.end());
    }
    Registered<V> slave(choices);
    // The class must add exactly one action per table entry. With 3 table actions and 2 distinct
    // choice names, for example, 5 distinct actions are expected.
    EXPECT_EQ(choices.size() + info.actions.size(), slave.distinctActions());
    for (size_t i = 0; i < info.actions.size(); ++i) {
        const auto& described = info.actions[i];
        OrvNebu_ParamAction* action = slave.getParamAction(described.parameters.front());
        ASSERT_NE(action, nullptr) << described.className;
        EXPECT_EQ(described.parameters.front(), action->getParamName());
        // Priority follows table order: the first described action has START_PRIORITY, the second
        // START_PRIORITY + 1, and so on.
        EXPECT_EQ(Table::START_PRIORITY + i, action->getPriority());
        EXPECT_EQ(std::set<std::string>(described.parameters.begin(), described.parameters.end()),
                  std::set<std::string>(action->getParamNames()->begin(),
                                        action->getParamNames()->end()));
        Orv_HashMapCStr read;
        action->getRegsToRead(read);
        // Any entry the action asks to read that is neither a described register nor a choice
        // parameter name fails the test.
        for (const auto& entry : read) {
            EXPECT_TRUE(std::count(described.registers.begin(), described.registers.end(),
                                   entry.first) != 0 ||
                        choices.count(entry.first) != 0)
                << described.className << " reads " << entry.first;
        }
    }
}

}  // namespace

// Each call checks one class; SCOPED_TRACE names it in any failure.
TEST(VanduSlaves, TheSlaveClassTableDescribesEachClassAsItRegisters) {
    expectAsTheTableSays<OrvNebu_VanduM3Qrc>(Table::VANDU_M3QRC);
    expectAsTheTableSays<OrvNebu_VanduR2Qra>(Table::VANDU_R2QRA);
    expectAsTheTableSays<OrvNebu_VanduR3Qra>(Table::VANDU_R3QRA);
    expectAsTheTableSays<OrvNebu_VanduR3Qrb>(Table::VANDU_R3QRB);
}

TEST(VanduSlaves, LineRateWindowsOfRatesNoSettingPasses) {
    Registered<OrvNebu_VanduR3Qra> slave(
        {"txpll_divsel_fb", "txpll_divsel45_fb", "txpll_divsel_ref", "txpll_divsel_out"});
    // If line_rate is not handled by an OrvNebu_PllLineRateParamAction, the cast yields null and
    // the ASSERT stops the test.
    auto* action = dynamic_cast<OrvNebu_PllLineRateParamAction*>(slave.getParamAction("line_rate"));
    ASSERT_NE(action, nullptr);
    // Each call starts from empty registers, with sysclk_freq given only in params. It returns the
    // TXUSRCLK_FREQ_TUNE text that calcTuneValues left there.
    auto tune = [action](double rate, uint64_t width) {
        Orv_HashMapCStr params{{"sysclk_freq", "1e15"}}, registers;
        action->calcTuneValues(rate, width, params, registers);
        return registers["TXUSRCLK_FREQ_TUNE"];
    };
    // Past 2^64 the rate saturates, under 0 it is 0; a width under 32 does not double the clock.
    EXPECT_EQ("C", tune(0x1p64, 1));
    EXPECT_EQ("0", tune(-1.0, 1));
    EXPECT_EQ("8C0", tune(3.1e18, 31));
}
