#pragma once
// What the unfold engine needs of the unfold sheet that owns its run. The
// engine stays headless: it never sees the sheet's pages or windows, only
// this narrow interface, which the sheet implements.

class UnfoldSheetLink {
public:
    virtual ~UnfoldSheetLink() = default;

    // The connection tolerance of the sheet's manual unfold record; false
    // when the sheet holds no such record.
    virtual bool GetManualConnectionTolerance(double& tolerance) const = 0;
};
