// The template model: files below the designer root, resource ids, look-ups,
// pixel accessors and the keyboard tab order.
#include "tabix/designer/designer_data.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "keldra/kry_files.h"
#include "keldra/kry_lists.h"
#include "keldra/kry_properties.h"
#include "keldra/kry_settings.h"
#include "platform/files/files.h"
#include "tabix/designer/template_paths.h"

// --- Folders and names --------------------------------------------------------

Kry_String getDesignerRootFolder() { return gSettings.libDir() + "Dialog Templates\\Dialog Design\\"; }

// Fills names with one entry per template text file found below the designer root, sub-folders
// included. Each name is the path without root and extension, the same form getNameFromFile gives,
// so a file root + "Plates\\Base.txt" is listed as "Plates\\Base".
void getModuleImages(Kry_StringArray& names) {
    Kry_String root = getDesignerRootFolder();
    Kry_StringArray paths;
    ObjectExportFindFilesRecursive(root, "*.txt", paths);
    names.setLogicalLength(0);
    for (const Kry_String& path : paths) {
        Kry_String n = removeExtension(path);
        // Cutting by length relies on the path starting with root exactly as it was passed to the
        // search. The root ends in a backslash, so no separator is left at the front of the name.
        n.removeAt(0, root.length());
        names.append(n);
    }
}

// Reads the template into a temporary object without its picture and lists the contents of its
// type 2 controls. The result of the read is not passed on: when it is refused, the temporary has
// no controls and names comes back empty.
void GetImageDlgCtrlNames(const Kry_String& path, Kry_StringArray& names) {
    Kry_DlgDesignerData data;
    data.readFromFile(path, false);
    data.getAllCtrlNames(names);
}

// The template name is the path relative to the root, without extension. A path that is not below
// the root gives false and leaves n as it was.
bool Kry_DlgDesignerData::getNameFromFile(const Kry_String& path, Kry_String& n) const {
    Kry_String relative;
    if (!templatePathBelowRoot(path, getDesignerRootFolder(), relative)) return false;
    n = removeExtension(relative);
    return true;
}

// --- Files ------------------------------------------------------------------------

namespace {

// The keys of a control, each followed by the control's index in decimal.
enum class ControlKey { type, topLeftX, topLeftY, bottomRightX, bottomRightY, contents, comboList, none };

// Splits "topLeftX12" into its key and index 12. An index is written without
// leading zeros, as getFromPropList asks for it; anything else is no key of
// a control.
ControlKey splitControlKey(const std::string& key, int& index) {
    // Walks back from the end over the trailing digits, so that digits becomes the length of the
    // key's text part: 8 for "topLeftX12", with two digits after it.
    size_t digits = key.size();
    while (digits > 0 && key[digits - 1] >= '0' && key[digits - 1] <= '9') --digits;
    const size_t length = key.size() - digits;
    // A key without digits, such as "nrOfControls", stops here. Nine digits are the most accepted
    // because 999999999 still fits an int while ten digits may not. "type0" passes, "type07" does
    // not.
    if (length == 0 || length > 9 || (length > 1 && key[digits] == '0')) return ControlKey::none;
    index = 0;
    for (size_t k = digits; k < key.size(); ++k) index = index * 10 + (key[k] - '0');
    static const std::pair<const char*, ControlKey> names[] = {
        {"type", ControlKey::type},           {"topLeftX", ControlKey::topLeftX},
        {"topLeftY", ControlKey::topLeftY},   {"bottomRightX", ControlKey::bottomRightX},
        {"bottomRightY", ControlKey::bottomRightY}, {"contents", ControlKey::contents},
        {"comboList", ControlKey::comboList},
    };
    // The text part is compared as a whole, so "topLeft3" matches none of the names even though
    // two of them begin that way.
    const std::string_view base(key.data(), digits);
    for (const auto& [n, k] : names)
        if (base == n) return k;
    return ControlKey::none;
}

}  // namespace

// Expects controls to be sized and set to defaults already; it writes into existing elements and
// adds none. The list is walked once instead of being searched for seven keys per control, which
// keeps the work in step with the length of the file.
void Kry_DlgDesignerData::fillControls(const Kry_PropertiesList& list) {
    const int count = getNrControls();
    // The extension list is split by the type, so it is applied last.
    std::vector<int> comboEntry(size_t(count), -1);
    for (int e = 0; e < list.length(); ++e) {
        int i = 0;
        const ControlKey k = splitControlKey(list.keyAt(e).str(), i);
        // Entries for an index at or beyond the count are dropped. With a count of 3, "type2" is
        // used and "type3" is ignored, so stray keys cannot grow the template or write past its
        // end.
        if (k == ControlKey::none || i >= count) continue;
        Kry_DesignerControl& c = controls[size_t(i)];
        switch (k) {
        case ControlKey::type: list.getPropertyAt(e, c.type); break;
        case ControlKey::topLeftX: list.getPropertyAt(e, c.topLeftX); break;
        case ControlKey::topLeftY: list.getPropertyAt(e, c.topLeftY); break;
        case ControlKey::bottomRightX: list.getPropertyAt(e, c.bottomRightX); break;
        case ControlKey::bottomRightY: list.getPropertyAt(e, c.bottomRightY); break;
        case ControlKey::contents: list.getPropertyAt(e, c.contents); break;
        // Remembers where the entry is instead of applying it, because the type of this control
        // may come later in the list. If the key occurs twice, the later entry counts.
        case ControlKey::comboList: comboEntry[size_t(i)] = e; break;
        case ControlKey::none: break;
        }
    }
    // By now the types in the list have been read, so the split can depend on them. A control
    // without a combo list entry still has -1 here and is passed over.
    for (int i = 0; i < count; ++i) {
        Kry_String ext;
        if (comboEntry[size_t(i)] >= 0 && list.getPropertyAt(comboEntry[size_t(i)], ext) == Acad::eOk)
            controls[size_t(i)].setSplitExtComboList(ext);
    }
}

// Replaces this template by the one in the file. The checks come before the first member is
// changed, so a false return leaves name, controls and picture as they were. With loadPicture
// false the present picture stays attached.
bool Kry_DlgDesignerData::readFromFile(const Kry_String& path, bool loadPicture) {
    Kry_String resolved;
    if (!resolveTemplatePath(path, resolved) || !files::isFile(resolved.str())) return false;
    Kry_String newName;
    if (!getNameFromFile(resolved, newName) || !templatePathInsideRoot(resolved, getDesignerRootFolder()))
        return false;

    Kry_PropertiesList list;
    // The count stays 0 when the list cannot be read or has no such key; the result is then an
    // empty template and the call still returns true. A negative count is raised to 0 further
    // down.
    int count = 0;
    if (list.readFromFile(resolved) == Acad::eOk) list.getProperty("nrOfControls", count);
    // A count beyond any page is a damaged file: refused whole, so that a
    // later save cannot write a cut-down template over it.
    if (count > kMaxTemplateControls) return false;
    name = newName;
    // Clearing before the resize matters: a resize alone would keep the values of earlier controls
    // wherever the new file lacks a key.
    controls.clear();
    controls.resize(size_t(std::max(count, 0)));
    // Every control of the count, each from its defaults and the keys the
    // file has for it, at its own index: what getFromPropList gives for
    // each index, taken in one pass over the file's entries in order.
    fillControls(list);
    // Fresh ids in order: what append hands out when the template starts empty.
    for (int i = 0; i < getNrControls(); ++i) {
        // Worked out in 64 bits so that a range near the top of int cannot overflow. With the
        // range 1000 to 1002 and five controls the ids are 1000, 1001, 1002, 0 and 0. Id 0 means
        // that none was free, and the look-ups by id refuse it.
        const long long id = (long long)firstResourceId + i;
        controls[size_t(i)].resourceId = id <= lastResourceId ? int(id) : 0;
    }
    if (loadPicture) attachBitmap(changeExtension(resolved, "bmp"));
    return true;
}

// Saves the template and takes over the name that belongs to the path. A path that cannot be
// resolved or lies outside the root ends the call before anything is changed or written, and the
// caller gets no result to tell it so.
void Kry_DlgDesignerData::writeToFile(const Kry_String& path) {
    Kry_String resolved, newName;
    Kry_String root = getDesignerRootFolder();
    if (!resolveTemplatePath(path, resolved) || !getNameFromFile(resolved, newName) ||
        !templatePathInsideRoot(resolved, root))
        return;
    // Kept because the source picture is found through the old name, which the next line replaces.
    Kry_String previous = name;
    name = newName;
    // A sub-folder below the root is made on the way.
    ObjectExportCreateDirectory(getPath(resolved));
    // Saving under a new name carries the picture along.
    Kry_String target = changeExtension(resolved, "bmp");
    // A template that had no name yet has no file of its own to copy a picture from. When source
    // and target resolve to the same file, the copy is skipped.
    if (!previous.isEmpty()) {
        Kry_String source = root + previous + ".bmp";
        Kry_String sourceResolved;
        if (resolveTemplatePath(source, sourceResolved) && !sourceResolved.equal(target, false) &&
            templatePathInsideRoot(sourceResolved, root) && templatePathInsideRoot(target, root))
            files::copyFile(sourceResolved.str(), target.str());
    }
    // Takes over positions changed on screen before they are written. Where no windows are drawn
    // this changes nothing, and the factors already held are saved.
    getSizeFromAllControls();
    Kry_PropertiesList list;
    // The count and the keys numbered from 0 are what readFromFile and fillControls look for;
    // changing one side means changing the other.
    list.setProperty("nrOfControls", getNrControls());
    for (int i = 0; i < getNrControls(); ++i) controls[size_t(i)].setToPropList(list, i);
    list.writeToFile(resolved);
}

// Loads the picture the control factors refer to and builds its mask. A path that is refused or is
// no file keeps the present picture.
void Kry_DlgDesignerData::attachBitmap(const Kry_String& picturePath) {
    Kry_String resolved;
    if (!resolveTemplatePath(picturePath, resolved) || !templatePathInsideRoot(resolved, getDesignerRootFolder()) ||
        !files::isFile(resolved.str()))
        return;
    // From here on the old picture is gone. If loading fails, the size stays 0 by 0 and
    // pixelsToFactor answers 0 until another picture is attached.
    imageWidth = 0;
    imageHeight = 0;
    picture = ui::Bitmap();
    pictureMask = ui::Mask();
    ui::Bitmap loaded;
    if (!ui::loadBitmapFile(resolved.str(), loaded) || loaded.isNull()) return;
    const ui::Color white = ui::Color::fromRgb(0xFFFFFF);
    // The mask has to be made before the loop below, which turns the white pixels it is built from
    // into black.
    pictureMask = ui::makeMask(loaded, white);
    // Blacked out under the mask, so that mask and picture combine.
    for (uint32_t& px : loaded.pixels())
        if ((px & 0xFFFFFFu) == 0xFFFFFFu) px = 0xFF000000u;
    picture = std::move(loaded);
    imageWidth = picture.width();
    imageHeight = picture.height();
}

// --- Controls -----------------------------------------------------------------------

int Kry_DlgDesignerData::append(const Kry_DesignerControl& control) {
    // The first free id lies within count + 1 candidates, however wide the
    // range: mark the used ones among them, then take the first unmarked.
    int id = 0;
    // With the range 100 to 199 and the ids 100, 101 and 103 in use, span is 4, the candidates are
    // 100 to 103 and 102 is handed out. When the range is full, no candidate stays unmarked and
    // the id is 0.
    if (firstResourceId <= lastResourceId) {
        const long long span = std::min<long long>((long long)lastResourceId - firstResourceId + 1,
                                                   (long long)controls.size() + 1);
        std::vector<bool> used(size_t(span), false);
        for (const Kry_DesignerControl& c : controls) {
            // Ids outside the candidates, including 0, cannot block one of them and are left out;
            // the subtraction is done in 64 bits so that it cannot overflow.
            const long long k = (long long)c.resourceId - firstResourceId;
            if (k >= 0 && k < span) used[size_t(k)] = true;
        }
        for (long long k = 0; k < span; ++k)
            if (!used[size_t(k)]) {
                id = int(firstResourceId + k);
                break;
            }
    }
    controls.push_back(control);
    // The id carried by the passed control is overwritten, so a control copied from this template
    // can be appended without creating a duplicate.
    controls.back().resourceId = id;
    return id;
}

int Kry_DlgDesignerData::getNrControls() const { return int(controls.size()); }

// Null for an index out of range. The pointer refers into the vector, so it must not be kept
// across append, removeControl or readFromFile.
const Kry_DesignerControl* Kry_DlgDesignerData::getControl(int index) const {
    return index >= 0 && index < getNrControls() ? &controls[size_t(index)] : nullptr;
}

Kry_DesignerControl* Kry_DlgDesignerData::getControlWrite(int index) {
    return index >= 0 && index < getNrControls() ? &controls[size_t(index)] : nullptr;
}

Kry_DesignerControl* Kry_DlgDesignerData::getControlFromRes(int resourceId) {
    int index = -1;
    return findCtrlFromResource(resourceId, index) ? &controls[size_t(index)] : nullptr;
}

// Takes the control out of the model and leaves its window alone; removeDrawnCtrlOnly handles
// that. Later controls move down by one index while their resource ids stay the same.
void Kry_DlgDesignerData::removeControl(int index) {
    if (index >= 0 && index < getNrControls()) controls.erase(controls.begin() + index);
}

// Returns the first control with the id. Ids below 1 are refused because 0 marks controls that got
// none and may occur several times. On false, index is untouched.
bool Kry_DlgDesignerData::findCtrlFromResource(int resourceId, int& index) const {
    if (resourceId < 1) return false;
    for (int i = 0; i < getNrControls(); ++i)
        if (controls[size_t(i)].resourceId == resourceId) {
            index = i;
            return true;
        }
    return false;
}

// Looks at types 2 and 3 and stops at the first match, so of two fields with equal contents the
// one with the lower index is found.
bool Kry_DlgDesignerData::findEditCtrlWithContents(const Kry_String& text, int& index) const {
    for (int i = 0; i < getNrControls(); ++i) {
        const Kry_DesignerControl& c = controls[size_t(i)];
        if ((c.type == 2 || c.type == 3) && c.contents.equal(text, false)) {
            index = i;
            return true;
        }
    }
    return false;
}

bool Kry_DlgDesignerData::isTypeBoltCount(int resourceId) const {
    Kry_ControlType type = 0;
    return getDynControlType(resourceId, type) && isBoltCountType(type);
}

bool Kry_DlgDesignerData::getDynControlType(int resourceId, Kry_ControlType& type) const {
    int index = -1;
    if (!findCtrlFromResource(resourceId, index)) return false;
    type = controls[size_t(index)].type;
    return true;
}

// Contents are listed in the order of the controls, with duplicates and empty texts kept.
void Kry_DlgDesignerData::getAllCtrlNames(Kry_StringArray& names) const {
    names.setLogicalLength(0);
    for (const Kry_DesignerControl& c : controls)
        if (c.type == 2) names.append(c.contents);
}

// Reports 0 by 0 before initialize, even when a picture has already been read.
void Kry_DlgDesignerData::getImageSize(int& width, int& height) const {
    width = initialized ? imageWidth : 0;
    height = initialized ? imageHeight : 0;
}

// --- Pixels ---------------------------------------------------------------------------

double Kry_DlgDesignerData::factorToPixels(bool horizontal, double factor) const {
    // A factor is a share of the picture's width or height: 0.25 on a picture 400 pixels wide
    // gives 100. The result is not rounded; toPixel does that when a window is made.
    return factor * (horizontal ? imageWidth : imageHeight);
}

double Kry_DlgDesignerData::pixelsToFactor(bool horizontal, double pixels) const {
    int size = horizontal ? imageWidth : imageHeight;
    // Without a picture there is nothing to measure against: 0 rather than
    // an infinity that would end up in the file.
    return size > 0 ? pixels / size : 0.0;
}

double Kry_DlgDesignerData::getTopLeftX(const Kry_DesignerControl& c) const { return factorToPixels(true, c.topLeftX); }
double Kry_DlgDesignerData::getTopLeftY(const Kry_DesignerControl& c) const { return factorToPixels(false, c.topLeftY); }
double Kry_DlgDesignerData::getBottomRightX(const Kry_DesignerControl& c) const {
    return factorToPixels(true, c.bottomRightX);
}
double Kry_DlgDesignerData::getBottomRightY(const Kry_DesignerControl& c) const {
    return factorToPixels(false, c.bottomRightY);
}
double Kry_DlgDesignerData::getWidth(const Kry_DesignerControl& c) const { return getBottomRightX(c) - getTopLeftX(c); }
double Kry_DlgDesignerData::getHeight(const Kry_DesignerControl& c) const { return getBottomRightY(c) - getTopLeftY(c); }

void Kry_DlgDesignerData::setTopLeftX(Kry_DesignerControl& c, double px) const { c.topLeftX = pixelsToFactor(true, px); }
void Kry_DlgDesignerData::setTopLeftY(Kry_DesignerControl& c, double px) const { c.topLeftY = pixelsToFactor(false, px); }
void Kry_DlgDesignerData::setBottomRightX(Kry_DesignerControl& c, double px) const {
    c.bottomRightX = pixelsToFactor(true, px);
}
void Kry_DlgDesignerData::setBottomRightY(Kry_DesignerControl& c, double px) const {
    c.bottomRightY = pixelsToFactor(false, px);
}
// Keeps the left edge and moves the right one. On a picture 400 wide with the left edge at 0.25, a
// width of 50 puts the right edge at 150 pixels, factor 0.375.
void Kry_DlgDesignerData::setWidth(Kry_DesignerControl& c, double px) const { setBottomRightX(c, getTopLeftX(c) + px); }
// Keeps the bottom edge and moves the top one. On a picture 200 high with the bottom at 0.5, a
// height of 20 puts the top at 80 pixels, factor 0.4.
void Kry_DlgDesignerData::setHeight(Kry_DesignerControl& c, double px) const { setTopLeftY(c, getBottomRightY(c) - px); }

// --- Tab order ---------------------------------------------------------------------------

void Kry_DlgDesignerData::sortAllControls() {
    // Holds indices into controls, not ids. Read-only controls and those of type 0 or 1 get no
    // place in the order.
    AcArray<int> candidates;
    for (int i = 0; i < getNrControls(); ++i) {
        const Kry_DesignerControl& c = controls[size_t(i)];
        if (!c.readOnly && c.type != 0 && c.type != 1) candidates.append(i);
    }
    // Numbering starts at 1, which setFocusToCtrl looks up as the first control, and runs on from
    // row to row.
    int next = 1;
    while (!candidates.isEmpty()) sortNextRow(candidates, next);
}

void Kry_DlgDesignerData::sortNextRow(AcArray<int>& candidates, int& nextTabOrder) {
    if (candidates.isEmpty()) return;
    int first = 0;
    for (int k = 1; k < candidates.length(); ++k)
        if (controls[size_t(candidates[k])].topLeftY < controls[size_t(candidates[first])].topLeftY) first = k;
    // The limit is the bottom of the topmost control alone. A taller neighbour in the row does not
    // extend it, and a top exactly on the limit still belongs to the row.
    const double bottom = controls[size_t(candidates[first])].bottomRightY;
    AcArray<double> lefts;
    AcArray<int> row;
    AcArray<int> rest;
    for (int k = 0; k < candidates.length(); ++k) {
        const Kry_DesignerControl& c = controls[size_t(candidates[k])];
        // The first control always belongs to its row, even when its bottom
        // lies above its top, so that every pass takes at least one.
        if (k == first || c.topLeftY <= bottom) {
            lefts.append(c.topLeftX);
            row.append(candidates[k]);
        } else {
            rest.append(candidates[k]);
        }
    }
    // The left edges are the sort key and row has to follow them, so both arrays must be filled in
    // step. Numbers are then given from left to right.
    ObjectExportSort(lefts, row);
    for (int k = 0; k < row.length(); ++k) controls[size_t(row[k])].tabOrder = nextTabOrder++;
    candidates = rest;
}
