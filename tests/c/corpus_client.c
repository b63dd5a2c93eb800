/* Reads MARC files through the C interface of libvellumcrafter.so (early bound, the table of
 * entries only) and writes every record as the object writes it back out:
 *
 *   corpus_client FILE... > out
 *
 * For each file: FileOpen, then FileReadNextRecord until it answers False, loading each record
 * with MarcRecordIn and writing the octets of MarcRecordOut to standard output exactly. A failing
 * call is reported on standard error with its status and error information, and ends the program
 * with status 1. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "vellumcrafter/vellumcrafter_com.h"

/* The one object, released before the program stops on a failure. */
static _Utf8Vellumcrafter *object = NULL;

/* Reports a failed call with what the error information says, and stops. */
static void Fail(const char *what, HRESULT status) {
  int32_t number = 0;
  BSTR source = NULL;
  BSTR description = NULL;
  if (VcGetErrorInfo(&number, &source, &description) == S_OK) {
    fprintf(stderr, "corpus_client: %s failed: 0x%08X (error %d, %s: %s)\n", what, (unsigned)status,
            (int)number, source != NULL ? source : "", description != NULL ? description : "");
  } else {
    fprintf(stderr, "corpus_client: %s failed: 0x%08X\n", what, (unsigned)status);
  }
  VcSysFreeString(source);
  VcSysFreeString(description);
  if (object != NULL)
    object->lpVtbl->Release(object);
  exit(1);
}

static void Require(HRESULT status, const char *what) {
  if (status != S_OK)
    Fail(what, status);
}

/* Writes the BSTR's octets to standard output. */
static void WriteOctets(BSTR text) {
  const uint32_t length = VcSysStringLen(text);
  if (length > 0 && fwrite(text, 1, length, stdout) != length) {
    fprintf(stderr, "corpus_client: cannot write the output\n");
    exit(1);
  }
}

static _Utf8Vellumcrafter *CreateObject(void) {
  IClassFactory *factory = NULL;
  Require(DllGetClassObject(&CLSID_Utf8Vellumcrafter, &IID_IClassFactory, (void **)&factory),
          "DllGetClassObject");
  _Utf8Vellumcrafter *created = NULL;
  const HRESULT status =
      factory->lpVtbl->CreateInstance(factory, NULL, &IID__Utf8Vellumcrafter, (void **)&created);
  factory->lpVtbl->Release(factory);
  Require(status, "CreateInstance");
  return created;
}

static void CopyFile(const char *path) {
  const _Utf8VellumcrafterVtbl *v = object->lpVtbl;
  BSTR name = VcSysAllocStringLen(path, (uint32_t)strlen(path));
  if (name == NULL)
    Fail("VcSysAllocStringLen", E_OUTOFMEMORY);
  Require(v->FileOpen(object, name), "FileOpen");
  VcSysFreeString(name);

  BSTR record = NULL;
  VARIANT_BOOL more = VARIANT_FALSE;
  for (;;) {
    Require(v->FileReadNextRecord(object, &record, &more), "FileReadNextRecord");
    if (!more)
      break;
    Require(v->put_MarcRecordIn(object, record), "put_MarcRecordIn");
    BSTR out = NULL;
    Require(v->get_MarcRecordOut(object, &out), "get_MarcRecordOut");
    WriteOctets(out);
    VcSysFreeString(out);
  }
  VcSysFreeString(record);
  Require(v->FileClose(object), "FileClose");
}

int main(int argc, char **argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: corpus_client FILE... > out\n");
    return 2;
  }
  static char buffer[1 << 16];
  setvbuf(stdout, buffer, _IOFBF, sizeof buffer);

  object = CreateObject();
  for (int i = 1; i < argc; ++i)
    CopyFile(argv[i]);
  object->lpVtbl->Release(object);
  object = NULL;

  if (fflush(stdout) != 0) {
    fprintf(stderr, "corpus_client: cannot write the output\n");
    return 1;
  }
  return 0;
}
