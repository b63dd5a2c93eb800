/* Creates an object through the class factory of the installed libvellumcrafter.so and reads a
   property through its table of entries. Exit status 0 when all went as expected. */
#include <stdio.h>

#include <vellumcrafter/vellumcrafter_com.h>

static int Fail(const char *what, HRESULT status) {
  fprintf(stderr, "c_consumer: %s: 0x%08X\n", what, (unsigned)status);
  return 1;
}

int main(void) {
  IClassFactory *factory = NULL;
  HRESULT status =
      DllGetClassObject(&CLSID_Utf8Vellumcrafter, &IID_IClassFactory, (void **)&factory);
  if (status != S_OK || factory == NULL)
    return Fail("DllGetClassObject", status);

  _Utf8Vellumcrafter *object = NULL;
  status =
      factory->lpVtbl->CreateInstance(factory, NULL, &IID__Utf8Vellumcrafter, (void **)&object);
  factory->lpVtbl->Release(factory);
  if (status != S_OK || object == NULL)
    return Fail("CreateInstance", status);

  BSTR format = NULL;
  status = object->lpVtbl->get_MarcRecordFormat(object, &format);
  if (status != S_OK)
    return Fail("get_MarcRecordFormat", status);
  const int isBibliographic = VcSysStringLen(format) == 1 && format[0] == 'B';
  if (!isBibliographic)
    fprintf(stderr, "c_consumer: MarcRecordFormat is \"%s\", not \"B\"\n", format ? format : "");
  VcSysFreeString(format);

  object->lpVtbl->Release(object);
  if (DllCanUnloadNow() != S_OK)
    return Fail("DllCanUnloadNow after the last Release", S_FALSE);
  if (!isBibliographic)
    return 1;
  printf("c_consumer: MarcRecordFormat \"B\"\n");
  return 0;
}
