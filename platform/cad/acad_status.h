// Status codes of the CAD SDK's calls. Only the codes the system uses exist.
#pragma once

namespace Acad {

enum ErrorStatus {
    eOk = 0,
    eNotImplementedYet = 1,
    eNotApplicable = 2,
    eInvalidInput = 3,
    eInvalidIndex = 4,     // an index outside the valid range
    eKeyNotFound = 5,      // a key that a list does not hold
    eWrongObjectType = 6,  // a value of another type than asked for
    eFileNotFound = 7,
    eFileAccessErr = 8,    // the file exists but cannot be read or written
    eFilerError = 9,       // the file was read but its content is damaged
    eNullObjectId = 10,
};

}  // namespace Acad
