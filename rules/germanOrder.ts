/**
 * German order of names: base strength ignores case and accents; digits compare as characters
 * ("Unit10" < "Unit5").
 */
export const germanOrder = new Intl.Collator('de', { sensitivity: 'base', numeric: false });
