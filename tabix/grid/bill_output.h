// VhTabixBillOutput: the list receiver that would put a list into a
// spreadsheet grid.
//
// It has no grid to write to: getTabixPointer always answers null, so every
// feed operation does nothing and the end of a feed answers eInvalidInput
// (3). The class exists because the core library links against it; a feed
// through it leaves no file and changes no grid.
#pragma once

#include "keldra/kry_array.h"
#include "keldra/kry_string.h"
#include "keldra/list_output_callback.h"
#include "platform/cad/acad_status.h"
#include "platform/cad/acarray.h"
#include "tabix/frame/tabix_export.h"

class Kry_Spread;

class TABIX_EXPORT VhTabixBillOutput : public Kry_ListOutputCallback {
public:
    VhTabixBillOutput();
    // Both copy the base part and every field, `reserved` included.
    VhTabixBillOutput(const VhTabixBillOutput& other);
    VhTabixBillOutput& operator=(const VhTabixBillOutput& other);
    ~VhTabixBillOutput() override;

    // Does nothing: there is no grid to name.
    void init(const Kry_String& name);
    // Answers eOk and does nothing.
    Acad::ErrorStatus init(Kry_String name, const Kry_StringArray& texts, const AcArray<int>& numbers1,
                           const AcArray<int>& numbers2);

    // eOk.
    Acad::ErrorStatus onStartFeed() override;
    // eInvalidInput (3) at once: the list has nowhere to go.
    Acad::ErrorStatus onEndFeed() override;
    // Does nothing: there is no grid.
    void onAddRow(const Kry_StringArray& cells) override;

    int reserved = 0;
    int rowCount = 0;
    Kry_String billName;
    Kry_String billText;
    Kry_StringArray billKeys;
    Kry_StringArray billValues;

private:
    // The grid the list would go to: none, always.
    Kry_Spread* getTabixPointer() const;
};
