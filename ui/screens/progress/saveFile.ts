// Hands a file to the web view as a download; the desktop program asks where to keep it.

// long enough for the web view to have read the file before its address goes
const KEEP_ADDRESS_MS = 60_000;

export function saveFile(name: string, text: string, mediaType: string): void {
  const address = URL.createObjectURL(new Blob([text], { type: mediaType }));
  const link = document.createElement('a');
  link.href = address;
  link.download = name;
  link.style.display = 'none';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(address), KEEP_ADDRESS_MS);
}
