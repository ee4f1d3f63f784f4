// A program folder in which salesman 张三 enters documents: the account 现金,
// the customer 甲, and the document and receipt windows.
#pragma once

#include "AppFixture.h"
#include "app/BuySellForm.h"
#include "app/GetPayForm.h"

class TDocumentFixture : public TAppFixture
{
protected:
    void SetUp() override
    {
        TAppFixture::SetUp();
        CurrentUser = QStringLiteral("张三");
        Exec(QStringLiteral("Insert Into Account (AccountName) Values ('现金')"));
        Exec(QStringLiteral("Insert Into Customer (CustomerName) Values ('甲')"));
        FormBuySell = new TFormBuySell();
        FormGetPay = new TFormGetPay();
    }

    void TearDown() override
    {
        delete FormGetPay;
        FormGetPay = nullptr;
        delete FormBuySell;
        FormBuySell = nullptr;
        TAppFixture::TearDown();
    }
};
