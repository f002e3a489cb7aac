// The module's dynamic symbol table lists exactly its documented exports.
#include <cxxabi.h>
#include <elf.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

// What the module may export: the documented functions and the documented
// members of its exported classes, by name (overloads share a name). Each
// exported class also exports its constructors, destructor, assignment and
// virtual table (with its type information). Nothing else leaves the
// module: no piece of the standard library's templates and no type
// information of another class (a base's lives in the core library).
const std::set<std::string> kDocumentedFunctions = {
    "acrxEntryPoint", "acrxGetApiVersion",
    "StartDlgMacro", "StartDlgMacroModeless", "GetDlgMacroData", "EndDlgMacroModeless",
    "DestroyAllMacroDlgs", "StartDlgEditConstrModal", "StartDlgEditConstraints", "EndDlgEditConstraints",
    "startGridDialog", "StartDlgEditLibSections", "StartDlgEditLibSimple", "StartDlgSelectMacro",
    "StartDlgMacroCuts", "StartDlgDesigner", "StartDlgCSP2", "StartDSTVPointsDlg", "StartDlgMacroProfAdv",
    "StartEditProfCutsDlg", "StartArrayDlg", "StartDlgProfFeatures", "StartDlgGrid", "StartDlgLevels",
    "StartDlgLookUp", "EvaluateTabix", "ReadTabixFile", "GetImageDlgCtrlNames", "getDesignerRootFolder",
    "getModuleImages",
};

// Each key must be the class name exactly as the demangler prints it, since isDocumented compares
// it both with the text before the last "::" and with what follows "vtable for ". The members are
// bare names, so one entry admits every overload of that name. A class with an empty set is still
// exported, but only its constructors, destructor, assignment, virtual table and type information
// are accepted. A member that becomes public API must be added here, or the symbol table test
// reports it.
const std::map<std::string, std::set<std::string>> kDocumentedClasses = {
    {"Kry_DesignerControl",
     {"getCtrlPtr", "getComboPtr", "getButtonPtr", "getEditPtr", "getFromPropList", "setToPropList",
      "getComboItemsFromFile", "getMergedExtComboList", "setSplitExtComboList"}},
    {"Kry_DlgDesignerData",
     {"FillDesCombo", "OnEraseBkgnd", "OnLButtonDown", "OnPaint", "OnSetCursor", "addNewControl", "append",
      "attachBitmap", "changeCtrlSize", "containsEditableCtrls", "copyCurCtrls", "drawControl",
      "factorToPixels", "findCtrlFromResource", "findCtrlWithTabOrder", "findDrawnCtrlFromResource",
      "findEditCtrlWithContents", "findFlexButton", "findMostLeftCtrl", "getAllCtrlNames",
      "getAllFlexVarsOfGroup", "getBottomRightX", "getBottomRightY", "getCheckValue", "getComboValue",
      "getControl", "getControlFromRes", "getControlWrite", "getCtrlPtr", "getCtrlValue", "getCurSel",
      "getDlgPtr", "getDynControlType", "getFlexBtnGroupName", "getFlexBtnStatus", "getFlexBtnsGroups",
      "getFlexBtnsInGroup", "getFocusedDynControl", "getHeight", "getImageSize", "getNameFromFile",
      "getNrControls", "getSetCheckValue", "getSetComboValue", "getSetFlexBtnStatus",
      "getSizeFromAllControls", "getSizeFromControl", "getTopLeftX", "getTopLeftY", "getWidth",
      "handleTabKey", "hideAllFlexBtns", "initialize", "isADynControl", "isTypeBoltCount", "outlineCurCtrls",
      "pixelsToFactor", "propsOfCurSelUpdated", "readFromFile", "readProps", "redrawAllControls",
      "removeAllDrawnCtrls", "removeControl", "removeCurControls", "removeDrawnCtrlOnly", "selectCtrls",
      "setBottomRightX", "setBottomRightY", "setBtnIcon", "setCheckValue", "setComboValue",
      "setCtrlReadOnly", "setCtrlValue", "setFlexBtnStatus", "setFocusToCtrl", "setHeight", "setTopLeftX",
      "setTopLeftY", "setWidth", "sortAllControls", "sortNextRow", "stickRightCurCtrls", "updateProps",
      "updatePropsOfCurSel", "writeToFile"}},
    {"Kry_ProfValuesTable",
     {"deleteRow", "insertRow", "getColumn", "getColumnIdx", "getRow", "findSysName", "findUnusedSysName",
      "getFilteredSysNames", "getSysNames", "getfilteredIdx", "removeInactiveEntries", "readFromFile",
      "writeToFile", "getFromTabix", "setToTabix"}},
    {"VhTabixBillOutput", {"init", "getTabixPointer", "onStartFeed", "onAddRow", "onEndFeed"}},
    {"VhMACallBackData", {"initDataClass"}},
    {"VhGridDlgData", {}},
    {"VhLookUpDlgData", {}},
};

// What the module exports now, with full signatures (as the demangler writes
// them): each export that a part of the module implements gets its line
// here, so that a lost export attribute or a changed signature shows.
const std::set<std::string> kRequired = {
    // The module's entry and the frame's launchers.
    "acrxEntryPoint",
    "acrxGetApiVersion",
    "StartDlgMacro(MacroData&)",
    "StartDlgMacroModeless(bool, MacroData&, int&)",
    "GetDlgMacroData(int, MacroData&)",
    "EndDlgMacroModeless(int)",
    "DestroyAllMacroDlgs()",
    "StartDlgEditConstrModal(EditConstrData&)",
    "StartDlgEditConstraints(EditConstrData&)",
    "EndDlgEditConstraints()",
    "StartEditProfCutsDlg(DlgProfCutsData&)",
    "StartArrayDlg(DynArrayData&, AcArray<AcDbObjectId> const&, Kry_String const&)",
    "StartDlgMacroCuts(DlgMacroCutsData&, bool&)",
    "StartDlgCSP2(DlgCSP2Data&)",
    "StartDSTVPointsDlg()",
    "StartDlgMacroProfAdv(MacroData&, Kry_String const&, Kry_String const&, bool)",
    "StartDlgMacroProfAdv(AcArray<AcDbObjectId>*, bool&, bool (*)(VhMACallBackType, VhMACallBackData const&, MacroProfData&))",
    "StartDlgLevels(VhLevelsDlgData&)",
    "StartDlgGrid(VhGridDlgData&)",
    "StartDlgLookUp(VhLookUpDlgData&)",
    "StartDlgProfFeatures(DlgProfFeaturesData&)",
    // VhGridDlgData and VhLookUpDlgData.
    "VhGridDlgData::VhGridDlgData()",
    "VhGridDlgData::VhGridDlgData(VhGridDlgData const&)",
    "VhGridDlgData::operator=(VhGridDlgData const&)",
    "VhGridDlgData::~VhGridDlgData()",
    "typeinfo for VhGridDlgData",
    "typeinfo name for VhGridDlgData",
    "vtable for VhGridDlgData",
    "VhLookUpDlgData::VhLookUpDlgData()",
    "VhLookUpDlgData::VhLookUpDlgData(VhLookUpDlgData const&)",
    "VhLookUpDlgData::operator=(VhLookUpDlgData const&)",
    "VhLookUpDlgData::~VhLookUpDlgData()",
    "typeinfo for VhLookUpDlgData",
    "typeinfo name for VhLookUpDlgData",
    "vtable for VhLookUpDlgData",
    "StartDlgEditLibSections(DlgEditLibData&, Kry_String const&)",
    "StartDlgEditLibSimple(Kry_String const&, Kry_ProfValuesTable&, int&)",
    // VhMACallBackData.
    "VhMACallBackData::VhMACallBackData()",
    "VhMACallBackData::VhMACallBackData(VhMACallBackData const&)",
    "VhMACallBackData::operator=(VhMACallBackData const&)",
    "VhMACallBackData::initDataClass(MacroData const&)",
    "VhMACallBackData::~VhMACallBackData()",
    "typeinfo for VhMACallBackData",
    "typeinfo name for VhMACallBackData",
    "vtable for VhMACallBackData",
    "StartDlgSelectMacro(Kry_String const&, Kry_StringArray const&, AcArray<bool> const&, int const&, int const&, Kry_String&, bool&, bool)",
    "startGridDialog(Kry_StringArray const&, Kry_StringArray const&, std::vector<Kry_StringArray, std::allocator<Kry_StringArray> >&, bool, Kry_String const&, Kry_String const&)",
    // The spreadsheet entries and the designer's functions.
    "EvaluateTabix()",
    "GetImageDlgCtrlNames(Kry_String const&, Kry_StringArray&)",
    "ReadTabixFile(Kry_String const&, Kry_String&, Kry_StringArray&, Kry_Array<Kry_StringArray>&)",
    "StartDlgDesigner(Kry_String const&)",
    "getDesignerRootFolder()",
    "getModuleImages(Kry_StringArray&)",
    // Kry_DesignerControl.
    "Kry_DesignerControl::Kry_DesignerControl()",
    "Kry_DesignerControl::Kry_DesignerControl(Kry_DesignerControl const&)",
    "Kry_DesignerControl::getButtonPtr(ui::Window*) const",
    "Kry_DesignerControl::getComboItemsFromFile(Kry_StringArray&) const",
    "Kry_DesignerControl::getComboPtr(ui::Window*) const",
    "Kry_DesignerControl::getCtrlPtr(ui::Window*, ui::Window*&) const",
    "Kry_DesignerControl::getEditPtr(ui::Window*) const",
    "Kry_DesignerControl::getFromPropList(Kry_PropertiesList const&, int)",
    "Kry_DesignerControl::getMergedExtComboList() const",
    "Kry_DesignerControl::operator=(Kry_DesignerControl const&)",
    "Kry_DesignerControl::setSplitExtComboList(Kry_String const&)",
    "Kry_DesignerControl::setToPropList(Kry_PropertiesList&, int) const",
    "Kry_DesignerControl::~Kry_DesignerControl()",
    // Kry_DlgDesignerData.
    "Kry_DlgDesignerData::FillDesCombo(ui::Window*, Kry_DesignerControl const&)",
    "Kry_DlgDesignerData::Kry_DlgDesignerData()",
    "Kry_DlgDesignerData::Kry_DlgDesignerData(Kry_DlgDesignerData const&)",
    "Kry_DlgDesignerData::OnEraseBkgnd(ui::DeviceContext&)",
    "Kry_DlgDesignerData::OnLButtonDown(ui::Modifiers, ui::Point)",
    "Kry_DlgDesignerData::OnPaint(ui::DeviceContext&)",
    "Kry_DlgDesignerData::OnSetCursor(ui::Point, unsigned int)",
    "Kry_DlgDesignerData::addNewControl(int)",
    "Kry_DlgDesignerData::append(Kry_DesignerControl const&)",
    "Kry_DlgDesignerData::attachBitmap(Kry_String const&)",
    "Kry_DlgDesignerData::changeCtrlSize(bool)",
    "Kry_DlgDesignerData::changeCtrlSize(int, bool, double)",
    "Kry_DlgDesignerData::containsEditableCtrls() const",
    "Kry_DlgDesignerData::copyCurCtrls()",
    "Kry_DlgDesignerData::drawControl(Kry_DesignerControl&)",
    "Kry_DlgDesignerData::factorToPixels(bool, double) const",
    "Kry_DlgDesignerData::findCtrlFromResource(int, int&) const",
    "Kry_DlgDesignerData::findCtrlWithTabOrder(int, int&) const",
    "Kry_DlgDesignerData::findDrawnCtrlFromResource(int, int&, CControlRect*&) const",
    "Kry_DlgDesignerData::findEditCtrlWithContents(Kry_String const&, int&) const",
    "Kry_DlgDesignerData::findFlexButton(Kry_String const&, Kry_String const&, int&) const",
    "Kry_DlgDesignerData::findMostLeftCtrl(AcArray<int> const&, int&)",
    "Kry_DlgDesignerData::getAllCtrlNames(Kry_StringArray&) const",
    "Kry_DlgDesignerData::getAllFlexVarsOfGroup(Kry_String const&, Kry_StringArray&) const",
    "Kry_DlgDesignerData::getBottomRightX(Kry_DesignerControl const&) const",
    "Kry_DlgDesignerData::getBottomRightY(Kry_DesignerControl const&) const",
    "Kry_DlgDesignerData::getCheckValue(Kry_DesignerControl const&, Kry_String&)",
    "Kry_DlgDesignerData::getComboValue(Kry_DesignerControl const&, Kry_String&)",
    "Kry_DlgDesignerData::getControl(int) const",
    "Kry_DlgDesignerData::getControlFromRes(int)",
    "Kry_DlgDesignerData::getControlWrite(int)",
    "Kry_DlgDesignerData::getCtrlPtr(int, ui::Window*&) const",
    "Kry_DlgDesignerData::getCtrlValue(int, Kry_String&)",
    "Kry_DlgDesignerData::getCurSel() const",
    "Kry_DlgDesignerData::getDlgPtr() const",
    "Kry_DlgDesignerData::getDynControlType(int, int&) const",
    "Kry_DlgDesignerData::getFlexBtnGroupName(int, Kry_String&, Kry_String&) const",
    "Kry_DlgDesignerData::getFlexBtnStatus(int, int&)",
    "Kry_DlgDesignerData::getFlexBtnsGroups(Kry_StringArray&) const",
    "Kry_DlgDesignerData::getFlexBtnsInGroup(Kry_String const&, AcArray<int>&, AcArray<int>&) const",
    "Kry_DlgDesignerData::getFocusedDynControl(int&) const",
    "Kry_DlgDesignerData::getHeight(Kry_DesignerControl const&) const",
    "Kry_DlgDesignerData::getImageSize(int&, int&) const",
    "Kry_DlgDesignerData::getNameFromFile(Kry_String const&, Kry_String&) const",
    "Kry_DlgDesignerData::getNrControls() const",
    "Kry_DlgDesignerData::getSetCheckValue(Kry_DesignerControl const&, bool, Kry_String&)",
    "Kry_DlgDesignerData::getSetComboValue(Kry_DesignerControl const&, bool, Kry_String&)",
    "Kry_DlgDesignerData::getSetFlexBtnStatus(bool, int, int&)",
    "Kry_DlgDesignerData::getSizeFromAllControls()",
    "Kry_DlgDesignerData::getSizeFromControl(int)",
    "Kry_DlgDesignerData::getTopLeftX(Kry_DesignerControl const&) const",
    "Kry_DlgDesignerData::getTopLeftY(Kry_DesignerControl const&) const",
    "Kry_DlgDesignerData::getWidth(Kry_DesignerControl const&) const",
    "Kry_DlgDesignerData::handleTabKey(int, Kry_TabMsgHandle&)",
    "Kry_DlgDesignerData::hideAllFlexBtns(Kry_String const&)",
    "Kry_DlgDesignerData::initialize(ui::Window*, int, int, int, int, int, int, int, bool)",
    "Kry_DlgDesignerData::isADynControl(int) const",
    "Kry_DlgDesignerData::isTypeBoltCount(int) const",
    "Kry_DlgDesignerData::operator=(Kry_DlgDesignerData const&)",
    "Kry_DlgDesignerData::outlineCurCtrls()",
    "Kry_DlgDesignerData::pixelsToFactor(bool, double) const",
    "Kry_DlgDesignerData::propsOfCurSelUpdated()",
    "Kry_DlgDesignerData::readFromFile(Kry_String const&, bool)",
    "Kry_DlgDesignerData::readProps(int)",
    "Kry_DlgDesignerData::redrawAllControls()",
    "Kry_DlgDesignerData::removeAllDrawnCtrls()",
    "Kry_DlgDesignerData::removeControl(int)",
    "Kry_DlgDesignerData::removeCurControls()",
    "Kry_DlgDesignerData::removeDrawnCtrlOnly(int)",
    "Kry_DlgDesignerData::selectCtrls(AcArray<int> const&)",
    "Kry_DlgDesignerData::setBottomRightX(Kry_DesignerControl&, double) const",
    "Kry_DlgDesignerData::setBottomRightY(Kry_DesignerControl&, double) const",
    "Kry_DlgDesignerData::setBtnIcon(Kry_DesignerControl const&, int)",
    "Kry_DlgDesignerData::setCheckValue(Kry_DesignerControl const&, Kry_String const&)",
    "Kry_DlgDesignerData::setComboValue(Kry_DesignerControl const&, Kry_String const&)",
    "Kry_DlgDesignerData::setCtrlReadOnly(int, bool)",
    "Kry_DlgDesignerData::setCtrlValue(int, Kry_String const&)",
    "Kry_DlgDesignerData::setFlexBtnStatus(Kry_String const&, Kry_String const&, int)",
    "Kry_DlgDesignerData::setFocusToCtrl(bool)",
    "Kry_DlgDesignerData::setFocusToCtrl(int)",
    "Kry_DlgDesignerData::setHeight(Kry_DesignerControl&, double) const",
    "Kry_DlgDesignerData::setTopLeftX(Kry_DesignerControl&, double) const",
    "Kry_DlgDesignerData::setTopLeftY(Kry_DesignerControl&, double) const",
    "Kry_DlgDesignerData::setWidth(Kry_DesignerControl&, double) const",
    "Kry_DlgDesignerData::sortAllControls()",
    "Kry_DlgDesignerData::sortNextRow(AcArray<int>&, int&)",
    "Kry_DlgDesignerData::stickRightCurCtrls()",
    "Kry_DlgDesignerData::updateProps(int)",
    "Kry_DlgDesignerData::updatePropsOfCurSel()",
    "Kry_DlgDesignerData::writeToFile(Kry_String const&)",
    "Kry_DlgDesignerData::~Kry_DlgDesignerData()",
    // Kry_ProfValuesTable.
    "Kry_ProfValuesTable::Kry_ProfValuesTable()",
    "Kry_ProfValuesTable::Kry_ProfValuesTable(Kry_ProfValuesTable const&)",
    "Kry_ProfValuesTable::deleteRow(int)",
    "Kry_ProfValuesTable::findSysName(Kry_String const&, int&) const",
    "Kry_ProfValuesTable::findUnusedSysName(Kry_String const&) const",
    "Kry_ProfValuesTable::getColumn(Kry_StringArray&, Kry_String const&) const",
    "Kry_ProfValuesTable::getColumn(Kry_StringArray&, int) const",
    "Kry_ProfValuesTable::getColumnIdx(Kry_String const&) const",
    "Kry_ProfValuesTable::getFilteredSysNames(Kry_StringArray&) const",
    "Kry_ProfValuesTable::getFromTabix(Kry_Spread&)",
    "Kry_ProfValuesTable::getRow(Kry_StringArray&, int) const",
    "Kry_ProfValuesTable::getSysNames(Kry_StringArray&) const",
    "Kry_ProfValuesTable::getSysNames(Kry_StringArray&, bool) const",
    "Kry_ProfValuesTable::getfilteredIdx(int) const",
    "Kry_ProfValuesTable::insertRow(int)",
    "Kry_ProfValuesTable::operator=(Kry_ProfValuesTable const&)",
    "Kry_ProfValuesTable::readFromFile(Kry_String const&)",
    "Kry_ProfValuesTable::removeInactiveEntries()",
    "Kry_ProfValuesTable::setToTabix(Kry_Spread&) const",
    "Kry_ProfValuesTable::writeToFile(Kry_String const&) const",
    "Kry_ProfValuesTable::~Kry_ProfValuesTable()",
    // VhTabixBillOutput.
    "VhTabixBillOutput::VhTabixBillOutput()",
    "VhTabixBillOutput::VhTabixBillOutput(VhTabixBillOutput const&)",
    "VhTabixBillOutput::getTabixPointer() const",
    "VhTabixBillOutput::init(Kry_String const&)",
    "VhTabixBillOutput::init(Kry_String, Kry_StringArray const&, AcArray<int> const&, AcArray<int> const&)",
    "VhTabixBillOutput::onAddRow(Kry_StringArray const&)",
    "VhTabixBillOutput::onEndFeed()",
    "VhTabixBillOutput::onStartFeed()",
    "VhTabixBillOutput::operator=(VhTabixBillOutput const&)",
    "VhTabixBillOutput::~VhTabixBillOutput()",
    // The exported classes' type information and virtual tables.
    "typeinfo for Kry_DesignerControl",
    "typeinfo for Kry_DlgDesignerData",
    "typeinfo for Kry_ProfValuesTable",
    "typeinfo for VhTabixBillOutput",
    "typeinfo name for Kry_DesignerControl",
    "typeinfo name for Kry_DlgDesignerData",
    "typeinfo name for Kry_ProfValuesTable",
    "typeinfo name for VhTabixBillOutput",
    "vtable for Kry_DesignerControl",
    "vtable for Kry_DlgDesignerData",
    "vtable for Kry_ProfValuesTable",
    "vtable for VhTabixBillOutput",
};

// The part of a demangled name before its parameter list.
std::string nameOf(const std::string& demangled) {
    // Counts open template brackets, so that a parenthesis inside template arguments is not taken
    // for the start of the parameter list. For "f<(A)1>(int)" the first "(" is met at depth 1 and
    // passed over, the second at depth 0, which gives "f<(A)1>".
    int depth = 0;
    for (size_t i = 0; i < demangled.size(); ++i) {
        const char c = demangled[i];
        if (c == '<') ++depth;
        if (c == '>') --depth;
        // The word "operator" right before a parenthesis means that the parenthesis belongs to the
        // name of the call operator. In "X::operator()(int)" the "(" at index 11 is skipped for
        // that reason and the one at index 13 ends the name, leaving "X::operator()". The test i
        // >= 8 must come before the subtraction, because i is unsigned and would wrap round. A
        // text that begins with a parenthesis, such as "(anonymous namespace)::f()", yields an
        // empty name, which neither list holds.
        if (c == '(' && depth == 0 && demangled.compare(0, i, "operator") != 0 &&
            !(i >= 8 && demangled.compare(i - 8, 8, "operator") == 0))
            return demangled.substr(0, i);
    }
    // Reached when there is no parameter list to cut off: C functions such as acrxEntryPoint, data
    // symbols, and the tables and type information of classes.
    return demangled;
}

// Decides by name alone whether an export is allowed; signatures are left to the comparison with
// kRequired. Whatever fits none of the forms below counts as undocumented, so a new kind of symbol
// shows up as a failure instead of slipping through. A thunk, for instance, carries its
// description in front of the class name, and that longer text is not a key of the map.
bool isDocumented(const std::string& demangled) {
    // These symbols are handled before the general split, because their text holds no member name:
    // "vtable for Kry_ProfValuesTable" has no "::" and would otherwise be looked up as a free
    // function. Calling rfind with position 0 tries a match at the very start only, which makes it
    // a prefix test.
    for (const char* prefix : {"vtable for ", "typeinfo for ", "typeinfo name for "})
        if (demangled.rfind(prefix, 0) == 0) {
            // The rest after the prefix is the whole class name. "vtable for " has 11 characters,
            // so "vtable for Kry_ProfValuesTable" leaves "Kry_ProfValuesTable". A class in a
            // namespace keeps its qualifier and so does not match an unqualified key.
            const std::string cls = demangled.substr(std::strlen(prefix));
            return kDocumentedClasses.count(cls) > 0;
        }
    // The parameters have to go before the search for "::", since they may hold scopes of their
    // own. In "Kry_DlgDesignerData::OnPaint(ui::DeviceContext&)" the last "::" of the full text
    // lies inside the parameter list.
    const std::string name = nameOf(demangled);
    // The last "::" separates the member from its full scope. A member of a nested class,
    // "A::B::f", therefore belongs to "A::B", and listing "A" alone does not admit it.
    const size_t scope = name.rfind("::");
    // Without a scope the symbol is a global function or variable and has to be in the function
    // list.
    if (scope == std::string::npos) return kDocumentedFunctions.count(name) > 0;
    const std::string cls = name.substr(0, scope);
    const std::string member = name.substr(scope + 2);
    auto it = kDocumentedClasses.find(cls);
    if (it == kDocumentedClasses.end()) return false;
    // A constructor bears the name of its class and a destructor the same name after "~", so
    // neither needs an entry in the sets. The assignment passes for each listed class too; any
    // other operator would have to be listed as a member.
    return member == cls || member == "~" + cls || member == "operator=" || it->second.count(member) > 0;
}

// Gives the readable form of a symbol, or the symbol itself when it is not a mangled C++ name. The
// second case is what lets functions with C linkage, such as acrxEntryPoint, match the lists under
// their plain names.
std::string demangle(const char* name) {
    int status = 0;
    // With a null buffer and a null length the demangler allocates the result with malloc, and the
    // caller owns it.
    char* text = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    // The text is copied into the string before the buffer is released on the next line. After a
    // failed call the pointer is null, and free accepts that.
    std::string out = status == 0 && text ? text : name;
    std::free(text);
    return out;
}

// The defined, visible symbols of an ELF64 shared object's dynamic table.
bool readExports(const std::string& path, std::set<std::string>& names, std::string& why) {
    // There is no separate test for a file that cannot be opened: the read then yields no bytes,
    // and the size check below reports it with its path.
    std::ifstream in(path, std::ios::binary);
    // The parentheses around the first argument keep this from being parsed as the declaration of
    // a function. The whole file is held in memory because the tables are reached by offsets from
    // its start.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The size is tested first, so that the magic number and the class byte are read only from a
    // buffer that holds a complete header. The structures used below are the 64-bit ones, hence
    // the refusal of any other class.
    if (bytes.size() < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0 ||
        bytes[EI_CLASS] != ELFCLASS64) {
        why = "not an ELF64 file: " + path;
        return false;
    }
    Elf64_Ehdr header;
    // Headers and symbols are copied out instead of being read through a cast pointer, since a
    // string's bytes need not be aligned for these structures.
    std::memcpy(&header, bytes.data(), sizeof header);
    // Copies the section header with the given index and answers false if the index is beyond the
    // table or the header would run past the end of the file. The output is left unset in that
    // case, so callers must test the answer before they use it.
    auto section = [&](size_t index, Elf64_Shdr& out) {
        // Section headers are 64 bytes each in ELF64 and lie one after another from e_shoff: with
        // e_shoff 1000, index 2 starts at 1128.
        const size_t at = header.e_shoff + index * sizeof(Elf64_Shdr);
        if (index >= header.e_shnum || at + sizeof out > bytes.size()) return false;
        std::memcpy(&out, bytes.data() + at, sizeof out);
        return true;
    };
    // Looks for the section by type, not by name, so the section name table is not needed. A
    // header that cannot be read is passed over like one of another type.
    for (size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr symbols, strings;
        // The dynamic table is the one the loader resolves against, and it remains in a stripped
        // module, unlike the full symbol table. It therefore shows what really leaves the module.
        if (!section(i, symbols) || symbols.sh_type != SHT_DYNSYM) continue;
        // The sh_link field of a symbol table holds the index of the string table with its names.
        // Both sections must lie within the file before any entry is read.
        if (!section(symbols.sh_link, strings) || symbols.sh_offset + symbols.sh_size > bytes.size() ||
            strings.sh_offset + strings.sh_size > bytes.size()) {
            why = "damaged symbol table";
            return false;
        }
        // The condition asks for room for a complete entry, so a remainder at the end is not read:
        // with entries of 24 bytes, a section of 80 bytes gives three symbols and leaves 8 bytes
        // aside. The table's first entry is the reserved null symbol, which the filter drops as
        // undefined.
        for (size_t at = symbols.sh_offset; at + sizeof(Elf64_Sym) <= symbols.sh_offset + symbols.sh_size;
             at += sizeof(Elf64_Sym)) {
            Elf64_Sym symbol;
            std::memcpy(&symbol, bytes.data() + at, sizeof symbol);
            // Weak symbols have to count as well as global ones: instantiated templates, inline
            // functions and many virtual tables are emitted weak, and these are the very things
            // that leak out of a module unnoticed. Undefined entries are imports from other
            // libraries and say nothing about what this module offers.
            const int binding = ELF64_ST_BIND(symbol.st_info);
            // The linker's own markers (_end, __bss_start ...) are untyped
            // symbols, not code or data of the module.
            if (symbol.st_shndx == SHN_UNDEF || ELF64_ST_TYPE(symbol.st_info) == STT_NOTYPE ||
                (binding != STB_GLOBAL && binding != STB_WEAK) ||
                ELF64_ST_VISIBILITY(symbol.st_other) != STV_DEFAULT || symbol.st_name >= strings.sh_size)
                continue;
            // The name is stored as an offset into the string table and ends at a zero byte.
            const char* name = bytes.data() + strings.sh_offset + symbol.st_name;
            // Several symbols may collapse into one entry here. The complete and the base variant
            // of a constructor have different mangled names but the same demangled text, so the
            // set holds the constructor once.
            if (*name) names.insert(demangle(name));
        }
        // The first dynamic symbol table settles the matter. A table without a single export is
        // still a success here; the caller then finds all the required names missing.
        return true;
    }
    // Also reached when the file has no section headers at all, as the loop then does not run.
    why = "no dynamic symbol table";
    return false;
}

// Checks the classification on fixed strings, independent of the built module, so that a mistake
// in nameOf or isDocumented is not confused with a wrong export.
TEST(TabixExports, NamesAreReadWithoutTheirParameters) {
    // Each row: a demangled symbol and the name the documented list uses.
    const std::pair<const char*, const char*> rows[] = {
        {"EndDlgMacroModeless(int)", "EndDlgMacroModeless"},
        {"Kry_DlgDesignerData::changeCtrlSize(int, bool, double)", "Kry_DlgDesignerData::changeCtrlSize"},
        {"Kry_DesignerControl::operator=(Kry_DesignerControl const&)", "Kry_DesignerControl::operator="},
        {"acrxEntryPoint", "acrxEntryPoint"},
    };
    // The operator row shows that "operator" followed by "=" does not trigger the exception for
    // the call operator.
    for (const auto& [symbol, name] : rows) EXPECT_EQ(nameOf(symbol), name) << symbol;
    EXPECT_TRUE(isDocumented("vtable for Kry_ProfValuesTable"));
    EXPECT_TRUE(isDocumented("Kry_DesignerControl::~Kry_DesignerControl()"));
    // The class is listed but the member is not: belonging to an exported class is not enough.
    EXPECT_FALSE(isDocumented("Kry_DesignerControl::helper()"));
    // Here the class itself is unknown, for a member and then for its virtual table, which take
    // different paths through isDocumented.
    EXPECT_FALSE(isDocumented("DlgMacro::closeDialog()"));
    EXPECT_FALSE(isDocumented("vtable for DlgMacro"));
    EXPECT_FALSE(isDocumented("typeinfo for Kry_ListOutputCallback"));
    EXPECT_FALSE(isDocumented("Kry_ListOutputCallback::onAddRow(Kry_StringArray const&)"));
    // Standard library symbols fail because their scope, std::type_info here, is no key of the
    // map, although the class name contains familiar operators.
    EXPECT_FALSE(isDocumented("std::type_info::operator==(std::type_info const&) const"));
    EXPECT_FALSE(isDocumented("typeinfo for std::_Sp_make_shared_tag"));
    EXPECT_TRUE(isDocumented("VhGridDlgData::operator=(VhGridDlgData const&)"));
    // A data member has no parameter list, so its text passes nameOf unchanged and is then refused
    // by the empty member set of VhGridDlgData.
    EXPECT_FALSE(isDocumented("VhGridDlgData::lineCount1"));
}

// Compares in both directions, with different strictness. If StartDlgGrid took another parameter
// type, the first loop would still accept it by name, while the second would report the old
// signature as missing.
TEST(TabixExports, DynamicSymbolTableHoldsOnlyDocumentedExportsAndEveryImplementedOne) {
    std::set<std::string> exported;
    std::string why;
    // Stops the test when the module cannot be read; otherwise the empty set would bury the real
    // cause under a line for each required name.
    ASSERT_TRUE(readExports(TABIX_MODULE_FILE, exported, why)) << why;
    // Collects every deviation before failing, so that one run shows the full list.
    std::string report;
    for (const std::string& name : exported)
        if (!isDocumented(name)) report += "  exported but not documented: " + name + "\n";
    // The whole text has to agree, down to spaces and const: an entry with a nested template needs
    // "> >" just as the demangler prints it.
    for (const std::string& name : kRequired)
        if (!exported.count(name)) report += "  implemented but not exported: " + name + "\n";
    EXPECT_TRUE(report.empty()) << report;
}

}  // namespace
